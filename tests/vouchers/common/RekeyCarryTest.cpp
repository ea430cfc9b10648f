// An order's re-key carries its new reference to every document the one naming rule named it by
// before the save, whichever way it named it (typed before the order existed, so by its text
// alone; typed after, so by key), regardless of the case it was typed in, on both sides; a
// document of another party typed with the same reference keeps it. After the save the holder
// reads the new reference, the order's tracked line counts it as supplied, and the order's
// Delete question names it.

#include "ConversionLinksFixture.h"

#include "db/KeptTotals.h"

namespace {

class RekeyCarry : public ConversionLinks {};

TEST_F(RekeyCarry, AReKeyCarriesWhatTheRuleNamedByTextKeyOrLinkToTheNewReference)
{
    db::Connection& c = db.conn();
    const qint64 otherCustomer = db.addAccount(12001, QStringLiteral("Bilal Stores"));
    const qint64 otherVendor = db.addAccount(21001, QStringLiteral("Lahore Traders"));
    struct Case {
        const char* name;
        int orderKind, holderKind;
        const char* typed;   // the holder's reference as typed
        bool typedFirst;     // typed before the order was saved: it names the order by its text alone
        const char* carried; // the holder's reference after the order's re-key
        const char* tracked; // the order's tracked line: reference, ordered / supplied
    };
    const Case cases[] = {
        {"sale invoice typed before the order", 93, 32, "CO-77", true, "CO-78", "CO-78 1/1"},
        {"challan typed before the order", 93, 94, "CO-77", true, "CO-78", "CO-78 1/1"},
        {"sale invoice typed before the order, in other case", 93, 32, "co-77", true, "CO-78", "CO-78 1/1"},
        {"challan typed after the order (kept by key)", 93, 94, "CO-77", false, "CO-78", "CO-78 1/1"},
        {"purchase bill typed before the order", 92, 22, "77", true, "78", "78 1/1"},
        {"purchase bill typed after the order (kept by key)", 92, 22, " 77 ", false, "78", "78 1/1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.execute(QStringLiteral("DELETE FROM Transactions"));
        const bool sale = k.orderKind == 93;
        const QString typed = QString::fromLatin1(k.typed);
        const QString held = sale ? QStringLiteral("D1") : QStringLiteral("D2");
        // A holder of `party` typed with the reference and the order's date.
        const auto holding = [&](qint64 party) {
            const qint64 h = enter(c, k.holderKind);
            resave(c, h, [&](DocumentHeader& d) {
                (sale ? d.d1 : d.d2) = typed;
                (sale ? d.d1Date : d.d2Date) = QStringLiteral("01-12-2026");
                if (d.partyCode == d.partyCode2)
                    d.partyCode = party;
                d.partyCode2 = party;
            });
            return h;
        };
        const auto ordering = [&] {
            const qint64 o = enter(c, k.orderKind, {}, 77);
            if (sale)
                resave(c, o, [](DocumentHeader& d) { d.d1 = QStringLiteral("CO-77"); });
            return o;
        };
        qint64 holder = 0, order = 0;
        if (k.typedFirst) {
            holder = holding(sale ? customer : vendor);
            order = ordering();
        } else {
            order = ordering();
            holder = holding(sale ? customer : vendor);
        }
        const qint64 elsewhere = holding(sale ? otherCustomer : otherVendor);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TypedLinks WHERE HolderTranNo = ?"), {holder}).toInt(),
                  k.typedFirst ? 0 : 1);

        resave(c, order, [&](DocumentHeader& d) {
            if (sale)
                d.d1 = QStringLiteral("CO-78");
            else
                d.docNo = 78;
        });
        EXPECT_EQ(column(holder, held).trimmed(), QString::fromLatin1(k.carried));
        EXPECT_EQ(column(elsewhere, held), typed);
        const auto line = c.select(QStringLiteral("SELECT Ref, IFNULL(OrderIn, 0) + IFNULL(OrderOut, 0), "
                                                  "IFNULL(Supplied1In, 0) + IFNULL(Supplied1Out, 0) + IFNULL(Supplied2In, 0) "
                                                  "+ IFNULL(Supplied2Out, 0) + IFNULL(Supplied3In, 0) + "
                                                  "IFNULL(Supplied3Out, 0) FROM TrackedOrderLines"));
        ASSERT_EQ(line.rows.size(), 1u);
        EXPECT_EQ(QStringLiteral("%1 %2/%3")
                      .arg(line.rows[0][0].toString())
                      .arg(line.rows[0][1].toDouble())
                      .arg(line.rows[0][2].toDouble()),
                  QString::fromLatin1(k.tracked));
        bool cut = false;
        const std::vector<ConversionPath> asked =
            relatedDocuments(c, order, convertAgainKinds(*removalGuard(k.orderKind)), &cut);
        EXPECT_FALSE(cut);
        EXPECT_EQ(pathEnds(asked), std::vector<qint64>{holder});
        const appdb::TotalsDifference d = appdb::compareKeptTotals(c);
        EXPECT_EQ(d.namePairRows, 0);
        EXPECT_EQ(d.trackedLineRows, 0);
    }
}

} // namespace
