#include "inventory/CataloguePrint.h"

#include "inventory/CatalogueQueries.h"
#include "platform/report/Fonts.h"
#include "platform/report/ShapeSource.h"
#include "shell/Parent.h"

#include <memory>

namespace inventory {

namespace {

using report::Align;
using report::Control;
using report::FontSpec;

const QString Arial = QStringLiteral("Arial");
const QString PriceFormat = QStringLiteral("#,##0.00;(#,##0.00)");
const QColor Shade(224, 224, 224);

// The parts every catalogue list shares: company name and title on top, the rule with the
// user, the page count and the date at the foot of each page.
report::Layout listLayout(const QString& name, const QString& caption, const QString& title, int width)
{
    report::Layout l;
    l.name = name;
    l.caption = caption;
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1200;
    l.page.rightMargin = 1000;
    l.page.topMargin = l.page.bottomMargin = 300;
    l.reportWidth = width;
    l.font = FontSpec{Arial, 9};

    report::setTitledReportHeader(l.reportHeader, width, title);

    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 0;

    l.detail.name = QStringLiteral("Section1");

    report::setPrintedByPageFooter(l.pageFooter, width);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 0;
    return l;
}

// The category line: code and name on a shaded band.
report::Group& addCategoryGroup(report::Layout& l, int width)
{
    const FontSpec bold{Arial, 9, true};
    report::Group& g = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    g.chapter = QStringLiteral("level2");
    g.header.height = 380;
    g.header.keepTogether = true;
    g.header.add(Control::box(QStringLiteral("Shape1"), {0, 40, width, 300}, Shade));
    g.header.add(Control::field(QStringLiteral("Text3"), {144, 60, 1152, 255}, QStringLiteral("catid"))).withFont(bold);
    g.header.add(Control::field(QStringLiteral("Text1"), {1440, 60, 7200, 255}, QStringLiteral("catname")))
        .withFont(bold);
    g.footer.height = 0;
    return g;
}

report::Group& addSubCategoryGroup(report::Layout& l)
{
    const FontSpec bold{Arial, 9, true};
    report::Group& g = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section9"));
    g.chapter = QStringLiteral("level3");
    g.header.height = 300;
    g.header.keepTogether = true;
    g.header.add(Control::field(QStringLiteral("Text5"), {144, 30, 1152, 255}, QStringLiteral("subcatid")))
        .withFont(bold);
    g.header.add(Control::field(QStringLiteral("Text4"), {1440, 30, 5760, 255}, QStringLiteral("subcatname")))
        .withFont(bold);
    g.footer.height = 0;
    return g;
}

// One label, its top-left corner at (left, top) of the detail band: the item code as Code 39
// bars, then the code, the name and the price text. The code's line is in the narrow face, so
// that the longest code a user can type stands whole on it at a size still read with ease.
void addLabel(report::Section& detail, int index, int left, int top, int width)
{
    const QString n = QString::number(index);
    const FontSpec small{Arial, 8.25};
    const FontSpec narrow{QStringLiteral("Arial Narrow"), 8};
    detail.add(Control::field(QStringLiteral("BarCode") + n, {left, top, width, 420}, QStringLiteral("itembarcode")))
        .withFont({QString::fromLatin1(report::BarcodeFace), 26.25});
    detail.add(Control::field(QStringLiteral("ItemCode") + n, {left, top + 420, width, 240}, QStringLiteral("itemcode")))
        .withFont(narrow);
    // A long name takes the lines the label's foot has room for, the price moving down under it.
    detail.add(Control::field(QStringLiteral("ItemName") + n, {left, top + 660, width, 240}, QStringLiteral("itemname")))
        .withFont(small)
        .growing();
    detail.add(Control::field(QStringLiteral("SPrice") + n, {left, top + 900, width, 240}, QStringLiteral("SPrice")))
        .withFont(small);
}

report::Layout labelLayout(const QString& name)
{
    report::Layout l;
    l.name = name;
    l.caption = QStringLiteral("Bar Codes");
    l.font = FontSpec{Arial, 8.25};
    l.reportHeader.name = QStringLiteral("Section4");
    l.pageHeader.name = QStringLiteral("Section2");
    l.detail.name = QStringLiteral("Section1");
    // Labels are cut to size: each stands at its place whatever its item's name, the name
    // kept within its label.
    l.detail.fixedHeight = true;
    l.pageFooter.name = QStringLiteral("Section3");
    l.reportFooter.name = QStringLiteral("Section5");
    return l;
}

report::HeaderCaptions listCaptions(const shell::Parent& parent)
{
    report::HeaderCaptions c;
    c.bizName = parent.BizName;
    c.userName = parent.UName;
    return c;
}

// Label layouts write no captions: they only take their data.
report::HeaderCaptions labelCaptions()
{
    report::HeaderCaptions c;
    c.coNameControl.clear();
    c.printByControl.clear();
    return c;
}

CatalogueScope scopeOf(int index)
{
    switch (index) {
    case ChartOneCategory:
    case PriceListOneCategory:
        return CatalogueScope::OneCategory;
    case ChartOneSubCategory:
    case PriceListOneSubCategory:
        return CatalogueScope::OneSubCategory;
    default:
        return CatalogueScope::AllCategories;
    }
}

std::function<std::shared_ptr<const report::DataSource>()> catalogueData(shell::Parent& parent, int scope,
                                                                          const CatalogueSelection& s)
{
    return [&parent, scope, s] {
        return report::ShapeSource::of(
            db::Shape::open(parent.KLVXconn, catalogueShapeQuery(scopeOf(scope), s.catId, s.subCatId)));
    };
}

std::function<std::shared_ptr<const report::DataSource>()> labelData(shell::Parent& parent, const QString& itemCode)
{
    return [&parent, itemCode] {
        auto rows = std::make_shared<report::MemorySource>(
            QStringList{QStringLiteral("ItemBarCode"), QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                        QStringLiteral("Description"), QStringLiteral("SPrice")});
        for (const LabelRow& r : labelRows(parent.KLVXconn, itemCode, parent.CurrencySymbol))
            rows->addRow({r.ItemBarCode, r.ItemCode, r.ItemName, r.Description, r.SPrice});
        return std::shared_ptr<const report::DataSource>(rows);
    };
}

} // namespace

report::Layout stockList1Layout()
{
    const int width = 9366;
    report::Layout l = listLayout(QStringLiteral("StockList1"), QStringLiteral("Chart of Inventory Items"),
                                  QStringLiteral("Chart of Inventory Items"), width);
    report::Group& category = addCategoryGroup(l, width);
    category.footer.height = 420;
    category.footer.add(Control::label(QStringLiteral("Label1"), {1440, 60, 2880, 255},
                                       QStringLiteral("Total Number of Items :-")))
        .withFont({Arial, 9, true});
    category.footer.add(Control::count(QStringLiteral("Function1"), {4320, 60, 1440, 255}, QStringLiteral("itemcode")))
        .withFont({Arial, 9, true});
    addSubCategoryGroup(l);
    l.detail.height = 270;
    l.detail.add(Control::field(QStringLiteral("Text6"), {144, 0, 1296, 255}, QStringLiteral("itemcode"))).widestWhole();
    // The name wraps in what it has left where the code beside it takes the room it needs.
    l.detail.add(Control::field(QStringLiteral("Text2"), {1440, 0, 7776, 255}, QStringLiteral("itemname"))).growing();
    return l;
}

report::Layout stockList2Layout()
{
    const int width = 9504;
    report::Layout l = listLayout(QStringLiteral("StockList2"), QStringLiteral("Inventory Price List"),
                                  QStringLiteral("Chart of Inventory Items - Price List"), width);
    addCategoryGroup(l, width);
    report::Group& sub = addSubCategoryGroup(l);
    const FontSpec bold{Arial, 9, true};
    sub.header.add(Control::label(QStringLiteral("Label2"), {7344, 30, 720, 255}, QStringLiteral("Price"))).withFont(bold);
    sub.header.add(Control::label(QStringLiteral("Label3"), {8064, 30, 576, 255}, QStringLiteral("Rs."))).withFont(bold);
    l.detail.height = 270;
    l.detail.add(Control::field(QStringLiteral("Text6"), {144, 0, 1296, 255}, QStringLiteral("itemcode"))).widestWhole();
    // The name wraps in what it has left where the code beside it takes the room it needs.
    l.detail.add(Control::field(QStringLiteral("Text2"), {1440, 0, 5760, 255}, QStringLiteral("itemname"))).growing();
    l.detail.add(Control::label(QStringLiteral("CurrLbl"), {7344, 0, 576, 255}, QString()));
    l.detail.add(Control::moneyField(QStringLiteral("Text7"), {7920, 0, 1584, 255}, QStringLiteral("Sellingprice"),
                                     PriceFormat))
        .aligned(Align::Right);
    return l;
}

report::Layout stockList3Layout()
{
    const int width = 9375;
    report::Layout l = listLayout(QStringLiteral("StockList3"), QStringLiteral("Price List"),
                                  QStringLiteral("Chart of Inventory Items - Price List"), width);
    const FontSpec bold{Arial, 9, true};
    report::Group& brand = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    brand.chapter = QStringLiteral("level3");
    brand.header.height = 420;
    brand.header.keepTogether = true;
    brand.header.add(Control::box(QStringLiteral("Shape1"), {0, 40, width, 300}, Shade));
    brand.header.add(Control::field(QStringLiteral("Text1"), {144, 60, 5760, 255}, QStringLiteral("brandname")))
        .withFont(bold);
    brand.header.add(Control::label(QStringLiteral("Label2"), {8160, 60, 720, 255}, QStringLiteral("Price")))
        .withFont(bold);
    brand.header.add(Control::label(QStringLiteral("CurrLbl"), {8880, 60, 495, 255}, QString())).withFont(bold);
    brand.footer.height = 0;
    l.detail.height = 270;
    l.detail.add(Control::field(QStringLiteral("Text6"), {144, 0, 1296, 255}, QStringLiteral("itemcode"))).widestWhole();
    // The name wraps in what it has left where the code beside it takes the room it needs.
    l.detail.add(Control::field(QStringLiteral("Text2"), {1440, 0, 5616, 255}, QStringLiteral("itemname"))).growing();
    l.detail.add(Control::moneyField(QStringLiteral("Text7"), {7200, 0, 2175, 255}, QStringLiteral("Sellingprice"),
                                     PriceFormat))
        .aligned(Align::Right);
    return l;
}

report::Layout barCodesPrintLayout()
{
    report::Layout l = labelLayout(QStringLiteral("BarCodesPrint"));
    const int width = 3165;
    l.reportWidth = width;
    // A roll of labels, one under the other.
    l.page.paper = report::Paper::Roll;
    l.page.rollWidth = 50 + width + 50;
    l.page.leftMargin = l.page.rightMargin = 50;
    l.page.topMargin = l.page.bottomMargin = 100;
    l.detail.height = 1140;
    addLabel(l.detail, 1, 0, 0, width);
    return l;
}

report::Layout barCodesPrint2Layout()
{
    report::Layout l = labelLayout(QStringLiteral("BarCodesPrint2"));
    l.reportWidth = 11226;
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = l.page.rightMargin = 300;
    // The labels stand every 2016 twips from 800 down; the band reaches as far down the sheet
    // as a margin of 300 allows (beyond the drawn 15255), so that the last row too has room
    // under its price for a name of two or three lines, as the rows above it have.
    l.page.topMargin = 800;
    l.page.bottomMargin = 300;
    l.detail.height = 16838 - 800 - 300;
    l.detail.keepTogether = true;
    const int lefts[] = {0, 3888, 7776};
    const int widths[] = {3450, 3465, 3450};
    int index = 1;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 3; ++column)
            addLabel(l.detail, index++, lefts[column], row * 2016, widths[column]);
    return l;
}

void printChart(shell::Parent& parent, report::DataMember& CIRst, int scope, const CatalogueSelection& selection)
{
    report::printReport(CIRst, catalogueData(parent, scope, selection), stockList1Layout(), listCaptions(parent),
                        report::Release::CloseMember, &parent);
}

void printPriceList(shell::Parent& parent, report::DataMember& CIRst, int scope, const CatalogueSelection& selection)
{
    report::HeaderCaptions captions = listCaptions(parent);
    captions.own.append({QStringLiteral("Section1"), QStringLiteral("CurrLbl"), parent.CurrencySymbol});
    report::printReport(CIRst, catalogueData(parent, scope, selection), stockList2Layout(), captions,
                        report::Release::CloseMember, &parent);
}

void printSmallLabel(shell::Parent& parent, report::DataMember& CIRst, const QString& itemCode)
{
    report::printReport(CIRst, labelData(parent, itemCode), barCodesPrintLayout(), labelCaptions(),
                        report::Release::CloseMember, &parent);
}

void printA4Labels(shell::Parent& parent, report::DataMember& CIRst, const QString& itemCode)
{
    report::printReport(CIRst, labelData(parent, itemCode), barCodesPrint2Layout(), labelCaptions(),
                        report::Release::CloseMember, &parent);
}

void printCatalogue(shell::Parent& parent, report::DataMember& CIRst, int index, const CatalogueSelection& selection)
{
    switch (index) {
    case ChartAllCategories:
    case ChartOneCategory:
    case ChartOneSubCategory:
        printChart(parent, CIRst, index, selection);
        break;
    case PriceListAllCategories:
    case PriceListOneCategory:
    case PriceListOneSubCategory:
        printPriceList(parent, CIRst, index, selection);
        break;
    case SmallLabel:
        printSmallLabel(parent, CIRst, selection.itemCode);
        break;
    case A4Label:
        printA4Labels(parent, CIRst, selection.itemCode);
        break;
    default:
        break;
    }
}

void printBrandPriceList(shell::Parent& parent, report::DataMember& IBRst, int brandId)
{
    report::HeaderCaptions captions = listCaptions(parent);
    captions.own.append({QStringLiteral("Section6"), QStringLiteral("CurrLbl"), parent.CurrencySymbol});
    report::printReport(
        IBRst,
        [&parent, brandId] {
            return report::ShapeSource::of(db::Shape::open(parent.KLVXconn, brandPriceListShapeQuery(brandId)));
        },
        stockList3Layout(), captions, report::Release::CloseMember, &parent);
}

} // namespace inventory
