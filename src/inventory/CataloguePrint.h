#pragma once
// The catalogue's printed layouts and their print queries: the chart of items (`StockList1`),
// the price list (`StockList2`), a brand's price list (`StockList3`), the small bar-code
// label (`BarCodesPrint`) and the A4 sheet of 24 labels (`BarCodesPrint2`).
//
// Each print opens the printing form's data member with its query, starts the layout over it,
// shows the preview modally and, when the preview closes, closes the member again, so that a
// second print starts afresh. A query that cannot be opened is reported in a message box and
// nothing is shown. Every code goes into SQL as a bound parameter.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QString>

namespace shell {
class Parent;
}

namespace inventory {

// What the print buttons of the item master print (the index of the `PrintBttn` array).
enum CataloguePrintIndex : int {
    ChartAllCategories = 0,      // "Chart" of the categories panel
    PriceListAllCategories = 1,  // "Price List" of the categories panel
    ChartOneCategory = 2,        // "Chart" of the sub-categories panel: the shown category
    PriceListOneCategory = 3,    // "Price List" of the sub-categories panel
    ChartOneSubCategory = 4,     // "Chart" of the items panel: the shown sub-category
    PriceListOneSubCategory = 5, // "Price List" of the items panel
    SmallLabel = 6,              // "Small Label": one label of the shown item
    A4Label = 7,                 // "A4 Label": a sheet of 24 labels of the shown item
};

// What the item master shows when a print button is pressed: the category code (`CatCode`),
// the sub-category code (`SubCatCode`) and the item code (`ITCode`). Each print uses the
// codes its index needs; an empty code selects nothing and prints the layout over no rows.
struct CatalogueSelection {
    QString catId;
    QString subCatId;
    QString itemCode;
};

// The item master's print buttons: opens `CIRst` (the form's data member) with the data of
// `index`, shows its layout and releases the member when the preview closes. Any other
// index does nothing.
void printCatalogue(shell::Parent& parent, report::DataMember& CIRst, int index,
                    const CatalogueSelection& selection);

// The same, one function per layout. `scope` is one of the chart or price-list indexes above
// (0/1 all categories, 2/3 the category, 4/5 the sub-category).
void printChart(shell::Parent& parent, report::DataMember& CIRst, int scope,
                const CatalogueSelection& selection);
void printPriceList(shell::Parent& parent, report::DataMember& CIRst, int scope,
                    const CatalogueSelection& selection);
void printSmallLabel(shell::Parent& parent, report::DataMember& CIRst, const QString& itemCode);
void printA4Labels(shell::Parent& parent, report::DataMember& CIRst, const QString& itemCode);

// The brands dialog's "Price Lists": the brand and its active items, into `IBRst`.
void printBrandPriceList(shell::Parent& parent, report::DataMember& IBRst, int brandId);

// The layouts as designed (run-time captions are written when they start).
report::Layout stockList1Layout();
report::Layout stockList2Layout();
report::Layout stockList3Layout();
report::Layout barCodesPrintLayout();
report::Layout barCodesPrint2Layout();

} // namespace inventory
