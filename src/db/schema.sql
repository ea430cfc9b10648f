-- Tables of the program's one database file.
--
-- Money scale: every money column is an INTEGER count of ten-thousandths of the currency
-- unit (text::Money::raw()); 12.34 is stored as 123400. The scale is the same for every
-- column of the file and never changes.
--
-- Money columns (INTEGER, ten-thousandths):
--   Transactions: Discount, carriage, tramount, Received, Balance
--   SubTransactions: Debit, Credit, Balance
--   StockFlow: Rate, GrossAmt, DiscAmt, ItemValue
--   AgingDr, AgingCr: TrAmount, Return, Payment, WHTax, Discount, AdvAdj, TotPayment
--   AccLevel3: CreditLimit
--   StockLevel3: PurchasePrice, SellingPrice
--   TempBS: Balance
-- Fixed-point columns (INTEGER, the same scale of ten-thousandths whatever they hold, a
-- quantity or an amount: 2.5 cartons is stored as 25000):
--   Transactions: Numeric1, Numeric2, Tax1, Tax2, AdditionalTax
-- REAL columns: quantities (StockFlow Crtn, CrtnPcs, Bonus, BonusPcs, StockIn, StockOut,
--   SchemeQty, FOC, PackPcs, Balance; StockLevel3 PromoPPcs, PromoPFOC, PromoSPcs, PromoSFOC,
--   PackPcs, ReorderLevel), rates in percent (StockFlow DiscRate, StockLevel3 DiscRateP,
--   DiscRateS, aging WHTaxRt) and averaged unit costs (StockLevel3 valuationcost1,
--   ValuationCost2).
--
-- Dates are text 'YYYY-MM-DD', date-times 'YYYY-MM-DD HH:MM:SS'. Yes/no columns are
-- INTEGER 0/1. Account codes, type ids and document numbers are INTEGER; catalogue codes
-- are TEXT compared without regard to case. Unused texts are '' rather than NULL, so text
-- columns default to ''. Debit/Credit and StockIn/StockOut stay NULL on the side a line
-- does not use.

-- Documents ----------------------------------------------------------------------------

CREATE TABLE Transactions (
    TranNo          INTEGER PRIMARY KEY AUTOINCREMENT,
    DocNo           INTEGER NOT NULL DEFAULT 0,
    TranDate        TEXT,
    DueDate         TEXT,
    Nature          TEXT DEFAULT '',
    EmpID           INTEGER NOT NULL DEFAULT 0,
    "Desc"          TEXT DEFAULT '',
    TranType        INTEGER NOT NULL,
    D1              TEXT DEFAULT '',
    D1Date          TEXT DEFAULT '',
    D2              TEXT DEFAULT '',
    D2Date          TEXT DEFAULT '',
    partycode       INTEGER NOT NULL DEFAULT 0,
    partycode2      INTEGER NOT NULL DEFAULT 0,
    text1           TEXT DEFAULT '',
    text2           TEXT DEFAULT '',
    text3           TEXT DEFAULT '',
    text4           TEXT DEFAULT '',
    text5           TEXT DEFAULT '',
    text6           TEXT DEFAULT '',
    text7           TEXT DEFAULT '',
    text8           TEXT DEFAULT '',
    text9           TEXT DEFAULT '',
    text10          TEXT DEFAULT '',
    text11          TEXT DEFAULT '',
    text12          TEXT DEFAULT '',
    Numeric1        INTEGER NOT NULL DEFAULT 0,
    Numeric2        INTEGER NOT NULL DEFAULT 0,
    Discount        INTEGER NOT NULL DEFAULT 0,
    Tax1            INTEGER NOT NULL DEFAULT 0,
    Tax2            INTEGER NOT NULL DEFAULT 0,
    AdditionalTax   INTEGER NOT NULL DEFAULT 0,
    carriage        INTEGER NOT NULL DEFAULT 0,
    tramount        INTEGER NOT NULL DEFAULT 0,
    Received        INTEGER NOT NULL DEFAULT 0,
    Balance         INTEGER NOT NULL DEFAULT 0,
    WordsAmt        TEXT DEFAULT '',
    LocationFrom    INTEGER NOT NULL DEFAULT 0,
    LocationTo      INTEGER NOT NULL DEFAULT 0,
    fyid            INTEGER NOT NULL,
    UserAdded       INTEGER NOT NULL DEFAULT 0,
    TimeAdded       TEXT,
    UserEdited      INTEGER NOT NULL DEFAULT 0,
    TimeEdited      TEXT,
    Cancel          INTEGER NOT NULL DEFAULT 0,
    Version         INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Transactions_KindNumber ON Transactions (fyid, TranType, DocNo);
CREATE INDEX Transactions_Date ON Transactions (TranDate);
CREATE INDEX Transactions_Party ON Transactions (partycode);
CREATE INDEX Transactions_Party2 ON Transactions (partycode2);
-- A party's documents of one kind in a year by date: the stock panel reads the party's newest
-- lines of an item from here, whatever the item's other lines.
CREATE INDEX Transactions_PartyKind ON Transactions (partycode2, TranType, fyid, Cancel, TranDate);
CREATE INDEX Transactions_Employee ON Transactions (EmpID);
-- The invoices and challans that name a sale order by its customer order reference, as the
-- order tracking counts them: found by the reference, not by the customer's every document.
CREATE INDEX Transactions_OrderRef ON Transactions (D1 COLLATE NOCASE, partycode2, fyid, TranType);
-- The documents that count in a year's figures (stock balances, costs, account totals): the
-- year's live documents of given kinds up to a date are read from this index alone.
CREATE INDEX Transactions_Counted ON Transactions (fyid, Cancel, TranType, TranDate);
-- The few cancelled documents: a reader of many rows of other tables tells the live ones by
-- this short list, read once, rather than by looking up each row's document.
CREATE INDEX Transactions_Cancelled ON Transactions (TranNo) WHERE Cancel <> 0;
-- The documents whose reference field (an invoice's D.C. No., a bill's P.O. No., a source's mark)
-- names a serial, by the serial it names (blanks around it aside; 0 where it names none, as
-- appdb::namedSerialSql spells it) first, then kind and year: what names a document is found by
-- the serial it names, however many other documents the party holds; no other question can
-- take these for its own.
CREATE INDEX Transactions_NamesD2 ON Transactions ((CASE WHEN trim(D2) <> '' AND trim(D2) NOT GLOB '*[^0-9]*' THEN CAST(trim(D2) AS INTEGER) ELSE 0 END), TranType, fyid);
CREATE INDEX Transactions_NamesText9 ON Transactions ((CASE WHEN trim(text9) <> '' AND trim(text9) NOT GLOB '*[^0-9]*' THEN CAST(trim(text9) AS INTEGER) ELSE 0 END), TranType, fyid);
CREATE INDEX Transactions_NamesText10 ON Transactions ((CASE WHEN trim(text10) <> '' AND trim(text10) NOT GLOB '*[^0-9]*' THEN CAST(trim(text10) AS INTEGER) ELSE 0 END), TranType, fyid);

-- Ledger lines of a document.
CREATE TABLE SubTransactions (
    Serial          INTEGER PRIMARY KEY AUTOINCREMENT,
    TranNo          INTEGER NOT NULL REFERENCES Transactions (TranNo) ON DELETE CASCADE,
    AccCode         INTEGER NOT NULL,
    AccName         TEXT DEFAULT '',
    "Desc"          TEXT DEFAULT '',
    Debit           INTEGER,
    Credit          INTEGER,
    Balance         INTEGER,
    Status          TEXT DEFAULT '',
    LineDate        TEXT            -- the document's TranDate, kept by the triggers below
);
-- A document's lines with what the account totals read, so summing them skips the table.
CREATE INDEX SubTransactions_TranNo ON SubTransactions (TranNo, AccCode, Debit, Credit);
-- An account's lines in the ledger's order (date, document, Serial): a page of a long ledger,
-- its last one too, is read from here without sorting the account.
CREATE INDEX SubTransactions_AccDate ON SubTransactions (AccCode, LineDate, TranNo);
-- The few lines without an amount, which the ledger leaves out of its count.
CREATE INDEX SubTransactions_NoAmount ON SubTransactions (TranNo) WHERE IFNULL(Debit, 0) = 0 AND IFNULL(Credit, 0) = 0;

-- Item lines of a document, one stock movement each. Balance is no longer written: the lines'
-- running quantities are kept in StockRunning. LineDate, LineParty, LineKind and LineYear are
-- the document's TranDate, partycode2, TranType and fyid, kept by triggers (as SubTransactions'
-- LineDate).
CREATE TABLE StockFlow (
    FlowId          INTEGER PRIMARY KEY AUTOINCREMENT,
    TranNo          INTEGER NOT NULL REFERENCES Transactions (TranNo) ON DELETE CASCADE,
    Serial          INTEGER NOT NULL DEFAULT 0,
    ItemCode        TEXT NOT NULL COLLATE NOCASE,
    ItemName        TEXT DEFAULT '',
    Crtn            REAL NOT NULL DEFAULT 0,
    CrtnPcs         REAL NOT NULL DEFAULT 0,
    Bonus           REAL NOT NULL DEFAULT 0,
    BonusPcs        REAL NOT NULL DEFAULT 0,
    StockIn         REAL,
    StockOut        REAL,
    Unit            TEXT DEFAULT '',
    Rate            INTEGER NOT NULL DEFAULT 0,
    GrossAmt        INTEGER NOT NULL DEFAULT 0,
    DiscRate        REAL NOT NULL DEFAULT 0,
    DiscAmt         INTEGER NOT NULL DEFAULT 0,
    ItemValue       INTEGER NOT NULL DEFAULT 0,
    SchemeQty       REAL NOT NULL DEFAULT 0,
    FOC             REAL NOT NULL DEFAULT 0,
    PackPcs         REAL DEFAULT 0,
    Packing         TEXT DEFAULT '',
    LocationID      INTEGER NOT NULL DEFAULT 0,
    Balance         REAL,
    LineDate        TEXT,
    LineParty       INTEGER,
    LineKind        INTEGER,
    LineYear        INTEGER
);
-- A document's lines with what stock balances and costs read, so summing them skips the table;
-- with the unit, which the bin-card store keeps by month beside the running quantities.
CREATE INDEX StockFlow_TranNo ON StockFlow (TranNo, ItemCode, StockIn, StockOut, ItemValue, Unit);
CREATE INDEX StockFlow_ItemCode ON StockFlow (ItemCode, LocationID);
-- An item's lines in the bin card's order (date, then FlowId, the rowid every index ends
-- with): the cards are read from here as they print, without sorting an item's lines.
CREATE INDEX StockFlow_ItemDate ON StockFlow (ItemCode, LineDate);
-- An item's lines of one kind of document in a year, newest first: the stock panel reads its
-- few newest lines from here, sorting no more than one date's, without walking the item's
-- lines of other kinds (a purchase bill's panel beside a best-selling item's sales). The
-- second holds them by party too: a party's lines of an item, however many documents the party
-- or the item has. Neither holds the document's number, so that neither covers (and so
-- replaces) the bin cards' index for a reader of an item's lines in date order.
CREATE INDEX StockFlow_ItemNewest ON StockFlow (ItemCode, LineKind, LineYear, LineDate DESC);
CREATE INDEX StockFlow_ItemParty ON StockFlow (ItemCode, LineParty, LineKind, LineYear, LineDate DESC);

-- Receivables: rows that open a customer invoice or settle part of it.
CREATE TABLE AgingDr (
    Serial          INTEGER PRIMARY KEY AUTOINCREMENT,
    TranNo          INTEGER NOT NULL REFERENCES Transactions (TranNo) ON DELETE CASCADE,
    DocNo           INTEGER NOT NULL DEFAULT 0,
    TranDate        TEXT,
    DocNo2          INTEGER NOT NULL DEFAULT 0,
    TranDate2       TEXT,
    PartyCode       INTEGER NOT NULL DEFAULT 0,
    TranType        INTEGER NOT NULL DEFAULT 0,
    TrAmount        INTEGER NOT NULL DEFAULT 0,
    "Return"        INTEGER NOT NULL DEFAULT 0,
    Payment         INTEGER NOT NULL DEFAULT 0,
    WHTaxRt         REAL NOT NULL DEFAULT 0,
    WHTax           INTEGER NOT NULL DEFAULT 0,
    AdvAdj          INTEGER NOT NULL DEFAULT 0,
    Discount        INTEGER NOT NULL DEFAULT 0,
    TotPayment      INTEGER NOT NULL DEFAULT 0,
    FYID            INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX AgingDr_Invoice ON AgingDr (PartyCode, DocNo, TranDate);
CREATE INDEX AgingDr_TranNo ON AgingDr (TranNo);
CREATE INDEX AgingDr_Year ON AgingDr (FYID);
-- Rows of a serial and date of any party: what a settling document names is judged against
-- every party's invoices (the index above leads with the party).
CREATE INDEX AgingDr_Number ON AgingDr (DocNo, TranDate);

-- Payables: the same shape, plus the vendor's own invoice number.
CREATE TABLE AgingCr (
    Serial          INTEGER PRIMARY KEY AUTOINCREMENT,
    TranNo          INTEGER NOT NULL REFERENCES Transactions (TranNo) ON DELETE CASCADE,
    DocNo           INTEGER NOT NULL DEFAULT 0,
    VendorInvNo     TEXT DEFAULT '' COLLATE NOCASE,
    TranDate        TEXT,
    DocNo2          INTEGER NOT NULL DEFAULT 0,
    TranDate2       TEXT,
    PartyCode       INTEGER NOT NULL DEFAULT 0,
    TranType        INTEGER NOT NULL DEFAULT 0,
    TrAmount        INTEGER NOT NULL DEFAULT 0,
    "Return"        INTEGER NOT NULL DEFAULT 0,
    Payment         INTEGER NOT NULL DEFAULT 0,
    WHTaxRt         REAL NOT NULL DEFAULT 0,
    WHTax           INTEGER NOT NULL DEFAULT 0,
    AdvAdj          INTEGER NOT NULL DEFAULT 0,
    Discount        INTEGER NOT NULL DEFAULT 0,
    TotPayment      INTEGER NOT NULL DEFAULT 0,
    FYID            INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX AgingCr_Bill ON AgingCr (PartyCode, DocNo, TranDate);
CREATE INDEX AgingCr_TranNo ON AgingCr (TranNo);
CREATE INDEX AgingCr_Year ON AgingCr (FYID);
-- The bills of a serial, of one vendor or of any, apart from the rows that settle them: a
-- payment's check of what it names reads the bills of that serial, not every payment made on
-- them (a vendor whose bills carry no invoice number of their own may hold all under No. 1).
CREATE INDEX AgingCr_Number ON AgingCr (DocNo, TranType, TranDate);
CREATE INDEX AgingCr_BillKind ON AgingCr (PartyCode, DocNo, TranType, TranDate);

-- Document kinds and their captions.
CREATE TABLE TranType (
    TranType        INTEGER PRIMARY KEY,
    Name            TEXT NOT NULL DEFAULT '',
    short           TEXT NOT NULL DEFAULT ''
);

-- Chart of accounts ---------------------------------------------------------------------
-- No foreign keys between the levels: the program removes abandoned rows itself at start,
-- which needs rows whose parent is missing to be storable.

-- Heads of the financial statements.
CREATE TABLE FS (
    FSID            INTEGER PRIMARY KEY,
    FSType          TEXT NOT NULL DEFAULT ''
);

-- Statement natures of the main types.
CREATE TABLE FSNature (
    NatureID        INTEGER PRIMARY KEY,
    AccNatureTop    TEXT NOT NULL DEFAULT '',
    FSID            INTEGER NOT NULL
);

-- Main account types.
CREATE TABLE AccLevel1 (
    TypeID          INTEGER PRIMARY KEY,
    Type            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    NatureID        INTEGER,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);
CREATE INDEX AccLevel1_Nature ON AccLevel1 (NatureID);

-- Sub account types.
CREATE TABLE AccLevel2 (
    Level2ID        INTEGER PRIMARY KEY,
    L2AccName       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    TypeID          INTEGER,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);
CREATE INDEX AccLevel2_Type ON AccLevel2 (TypeID);

-- Accounts: cash, banks, customers, suppliers, income and expenses alike.
CREATE TABLE AccLevel3 (
    AccCode         INTEGER PRIMARY KEY,
    AccName         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Level1ID        INTEGER,
    Level2ID        INTEGER,
    Contact         TEXT DEFAULT '' COLLATE NOCASE,
    Address         TEXT DEFAULT '' COLLATE NOCASE,
    Branch          TEXT DEFAULT '' COLLATE NOCASE,
    AccountTitle    TEXT DEFAULT '' COLLATE NOCASE,
    AccountNo       TEXT DEFAULT '' COLLATE NOCASE,
    Phone           TEXT DEFAULT '' COLLATE NOCASE,
    Mobile          TEXT DEFAULT '' COLLATE NOCASE,
    Fax             TEXT DEFAULT '' COLLATE NOCASE,
    EMail           TEXT DEFAULT '' COLLATE NOCASE,
    Website         TEXT DEFAULT '' COLLATE NOCASE,
    SalesTaxRegnNo  TEXT DEFAULT '' COLLATE NOCASE,
    NTN             TEXT DEFAULT '' COLLATE NOCASE,
    CreditLimit     INTEGER NOT NULL DEFAULT 0,
    CreditTerms     INTEGER NOT NULL DEFAULT 0,
    Remarks         TEXT DEFAULT '',
    "Default"       INTEGER NOT NULL DEFAULT 0,
    EmpID           INTEGER NOT NULL DEFAULT 0,
    SectorID        INTEGER NOT NULL DEFAULT 1,
    Region1ID       INTEGER NOT NULL DEFAULT 1,
    Region2ID       INTEGER NOT NULL DEFAULT 1,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);
CREATE INDEX AccLevel3_Level1 ON AccLevel3 (Level1ID);
CREATE INDEX AccLevel3_Level2 ON AccLevel3 (Level2ID);
CREATE INDEX AccLevel3_Name ON AccLevel3 (AccName);
CREATE INDEX AccLevel3_Employee ON AccLevel3 (EmpID);
CREATE INDEX AccLevel3_Sector ON AccLevel3 (SectorID);
CREATE INDEX AccLevel3_Regions ON AccLevel3 (Region1ID, Region2ID);

-- Parties' classifications ----------------------------------------------------------------

CREATE TABLE bizsectors (
    SectorID        INTEGER PRIMARY KEY AUTOINCREMENT,
    SectorName      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);

CREATE TABLE Employees (
    EmpID           INTEGER PRIMARY KEY AUTOINCREMENT,
    EmpName         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    FatherName      TEXT DEFAULT '' COLLATE NOCASE,
    Address         TEXT DEFAULT '' COLLATE NOCASE,
    Telephone       TEXT DEFAULT '' COLLATE NOCASE,
    EMail           TEXT DEFAULT '' COLLATE NOCASE,
    DateofBirth     TEXT,
    NICNo           TEXT DEFAULT '' COLLATE NOCASE,
    Department      TEXT DEFAULT '' COLLATE NOCASE,
    Designation     TEXT DEFAULT '' COLLATE NOCASE,
    Salary          TEXT DEFAULT '',
    DateJoin        TEXT,
    DateLeft        TEXT,
    Remarks         TEXT DEFAULT '',
    Reference       TEXT DEFAULT '' COLLATE NOCASE,
    Status          INTEGER NOT NULL DEFAULT 0,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);
CREATE INDEX Employees_Name ON Employees (EmpName);

CREATE TABLE Regions1 (
    Region1ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    Region1Name     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);

CREATE TABLE Regions2 (
    Region2ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    Region2Name     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Region1ID       INTEGER,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);
CREATE INDEX Regions2_Region1 ON Regions2 (Region1ID);

-- Inventory catalogue ---------------------------------------------------------------------

-- Categories; the code is typed by the user.
CREATE TABLE StockLevel1 (
    CatID           TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    CatName         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);

-- Sub-categories: the category code and a two-digit serial.
CREATE TABLE StockLevel2 (
    SubCatID        TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    SubCatName      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    CatID           TEXT COLLATE NOCASE,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);
CREATE INDEX StockLevel2_Category ON StockLevel2 (CatID);

-- Items: the code is the barcode when there is one, else the automatic code.
CREATE TABLE StockLevel3 (
    ItemCode        TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    ItemAutoCode    TEXT DEFAULT '' COLLATE NOCASE,
    ItemBarCode     TEXT DEFAULT '' COLLATE NOCASE,
    ItemName        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Description     TEXT DEFAULT '' COLLATE NOCASE,
    BrandID         INTEGER NOT NULL DEFAULT 1,
    PurchasePrice   INTEGER NOT NULL DEFAULT 0,
    SellingPrice    INTEGER NOT NULL DEFAULT 0,
    DiscRateP       REAL NOT NULL DEFAULT 0,
    DiscRateS       REAL NOT NULL DEFAULT 0,
    PromoPPcs       REAL NOT NULL DEFAULT 1,
    PromoPFOC       REAL NOT NULL DEFAULT 0,
    PromoSPcs       REAL NOT NULL DEFAULT 1,
    PromoSFOC       REAL NOT NULL DEFAULT 0,
    PackPcs         REAL NOT NULL DEFAULT 1,
    Packing         TEXT DEFAULT '',
    Unit            TEXT NOT NULL DEFAULT 'Crtns',
    ReorderLevel    REAL NOT NULL DEFAULT 0,
    valuationcost1  REAL NOT NULL DEFAULT 0,
    ValuationCost2  REAL NOT NULL DEFAULT 0,
    ValuationType   INTEGER NOT NULL DEFAULT 0,
    Status          INTEGER NOT NULL DEFAULT 0,
    CatID           TEXT COLLATE NOCASE,
    SubCatID        TEXT COLLATE NOCASE,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);
CREATE INDEX StockLevel3_SubCategory ON StockLevel3 (SubCatID);
CREATE INDEX StockLevel3_Category ON StockLevel3 (CatID);
CREATE INDEX StockLevel3_AutoCode ON StockLevel3 (ItemAutoCode);
CREATE INDEX StockLevel3_Brand ON StockLevel3 (BrandID);
CREATE INDEX StockLevel3_Name ON StockLevel3 (ItemName);

-- Stock locations; numbered by the locations form as the count including the new one.
CREATE TABLE StockLocation (
    LocationID      INTEGER PRIMARY KEY,
    LocationName    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Description     TEXT DEFAULT '',
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);

CREATE TABLE Brands (
    BrandID         INTEGER PRIMARY KEY AUTOINCREMENT,
    BrandName       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);

-- Shell: users, rights, the company row, help ------------------------------------------------

-- Users 1 to 10; user 1 is the administrator. The password is compared exactly, case
-- included, so it keeps the binary collation.
CREATE TABLE Users (
    UserID          INTEGER PRIMARY KEY,
    UserName        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Password        TEXT NOT NULL DEFAULT '',
    Notes           TEXT DEFAULT ''
);

-- One row per right id; operatorN = 1 withholds the right from user N + 1.
CREATE TABLE userrights (
    rightid         INTEGER PRIMARY KEY,
    righttype       TEXT NOT NULL DEFAULT '',
    operator1       INTEGER NOT NULL DEFAULT 0,
    operator2       INTEGER NOT NULL DEFAULT 0,
    operator3       INTEGER NOT NULL DEFAULT 0,
    operator4       INTEGER NOT NULL DEFAULT 0,
    operator5       INTEGER NOT NULL DEFAULT 0,
    operator6       INTEGER NOT NULL DEFAULT 0,
    operator7       INTEGER NOT NULL DEFAULT 0,
    operator8       INTEGER NOT NULL DEFAULT 0,
    operator9       INTEGER NOT NULL DEFAULT 0
);

-- The one company row (ID is always 1) with the program-wide settings.
CREATE TABLE businessinfo (
    ID              INTEGER PRIMARY KEY CHECK (ID = 1),
    name            TEXT DEFAULT '',
    address         TEXT DEFAULT '',
    telephones      TEXT DEFAULT '',
    fax             TEXT DEFAULT '',
    email           TEXT DEFAULT '',
    website         TEXT DEFAULT '',
    NTN             TEXT DEFAULT '',
    cname           TEXT DEFAULT '',
    csymbol         TEXT DEFAULT '',
    userid          INTEGER NOT NULL DEFAULT 1,
    FYID            INTEGER NOT NULL DEFAULT 1,
    sif             INTEGER NOT NULL DEFAULT 1,
    sitm            INTEGER NOT NULL DEFAULT 200,
    pof             INTEGER NOT NULL DEFAULT 1,
    potm            INTEGER NOT NULL DEFAULT 300,
    dcf             INTEGER NOT NULL DEFAULT 1,
    dctm            INTEGER NOT NULL DEFAULT 300,
    stocklocationid INTEGER NOT NULL DEFAULT 1,
    StockMovement   INTEGER NOT NULL DEFAULT 22,
    termspo         TEXT DEFAULT '',
    Version         INTEGER NOT NULL DEFAULT 0 -- kept by the master-versions triggers
);

-- Help topics of the welcome screen; Matter is rich text.
CREATE TABLE helpindex (
    ID              INTEGER PRIMARY KEY,
    Heading         TEXT NOT NULL DEFAULT '',
    Matter          TEXT NOT NULL DEFAULT ''
);

-- Financial years --------------------------------------------------------------------------

CREATE TABLE FinancialYear (
    FYID                INTEGER PRIMARY KEY,
    FinancialYearStart  TEXT NOT NULL,
    FinancialYearEnd    TEXT NOT NULL,
    Abbreviation        TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- What was made from what: one row per conversion (a sale order into a challan, a challan into
-- a sale invoice...), source and target by their keys, written in the conversion's transaction.
-- A document's delete takes its own rows with it. A book made before the table gets it, filled
-- from the marks and references its documents hold, when it is opened (appdb::ensureConversionLinks).
-- @conversion-links
CREATE TABLE IF NOT EXISTS ConversionLinks (
    SourceTranNo    INTEGER NOT NULL REFERENCES Transactions (TranNo) ON DELETE CASCADE,
    TargetTranNo    INTEGER NOT NULL REFERENCES Transactions (TranNo) ON DELETE CASCADE,
    PRIMARY KEY (SourceTranNo, TargetTranNo)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS ConversionLinks_Target ON ConversionLinks (TargetTranNo);
-- A reference that named a document since deleted keeps naming that one: a new document given
-- its serial is not what the reference named. One row per holder, reference column and serial,
-- for each holder the one naming rule said named it (linked with it whatever the party, else of
-- its party); it speaks for the text the holder held at the delete, and goes when that text
-- changes (ForgottenReferences_Retyped).
CREATE TABLE IF NOT EXISTS ForgottenReferences (
    HolderTranNo    INTEGER NOT NULL REFERENCES Transactions (TranNo) ON DELETE CASCADE,
    NumberColumn    TEXT NOT NULL,
    DocNo           INTEGER NOT NULL,
    PRIMARY KEY (HolderTranNo, NumberColumn, DocNo)
) WITHOUT ROWID;
-- @end-conversion-links
-- @typed-links
-- What a typed order reference (a purchase bill's Purchase Order No., an invoice's or a challan's
-- P.O. No., each with its Dated) named when its holder was saved, by the two keys: one row per
-- holder, written in the save's transaction, so that a re-date, a re-key, another order given
-- that reference or date never moves it; the user's typing it again (or another party, another
-- year) decides anew. The order's delete takes the row: the text then names by the rule again.
-- A holder that named nothing at its save has none, and its text names what it names.
CREATE TABLE IF NOT EXISTS TypedLinks (
    HolderTranNo    INTEGER PRIMARY KEY REFERENCES Transactions (TranNo) ON DELETE CASCADE,
    NamedTranNo     INTEGER NOT NULL REFERENCES Transactions (TranNo) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS TypedLinks_Named ON TypedLinks (NamedTranNo);
-- @end-typed-links

-- The lines of a year's opening entry that Import Balances wrote, each with what it wrote on it
-- (Written: the account or item, its place, quantities and amounts, as appdb::carriedSpelling
-- spells them): a line of the entry that still holds it was carried; any other line, or one
-- typed over since, a user typed. Saving the entry again keeps a line's key, so a carried line
-- stays carried. A book made before the table gets it, empty, when it is opened
-- (appdb::ensureKeptTotals); a spelling changes only with the book's version, which rewrites
-- the marks an older version spelt otherwise.
-- @carried-lines
CREATE TABLE IF NOT EXISTS CarriedLines (
    Stock           INTEGER NOT NULL, -- 1: StockFlow's FlowId; 0: SubTransactions' Serial
    LineId          INTEGER NOT NULL,
    TranNo          INTEGER NOT NULL,
    Written         TEXT NOT NULL,
    PRIMARY KEY (Stock, LineId)
) WITHOUT ROWID;
-- @end-carried-lines

-- What tells a master record's versions apart: each record a window loads and writes back (an
-- account or party, an item, a region, a location, a brand, the company details) carries a
-- Version (the last column of its table) that these triggers change at every write of it, so
-- that a save or delete can tell inside its transaction whether the record still stands as the
-- window showed it. Versions come from one counter, so a record deleted and added again under
-- its key never takes a version a window may still hold. The items' kept weighted average and
-- the company row's settings are not what their windows show: writing them alone changes no
-- version. A book made before them gets them when it is opened (appdb::ensureKeptTotals). Each
-- record-version token is written out as its table's two triggers (appdb::withVersionTriggers).
-- @master-versions
CREATE TABLE IF NOT EXISTS MasterVersion (
    ID              INTEGER PRIMARY KEY CHECK (ID = 1),
    Last            INTEGER NOT NULL DEFAULT 0
);
INSERT OR IGNORE INTO MasterVersion (ID) VALUES (1);
{{record-version: AccLevel3}}
{{record-version: Regions1}}
{{record-version: Regions2}}
{{record-version: StockLevel3 but ValuationCost2}}
{{record-version: StockLocation}}
{{record-version: Brands}}
{{record-version: businessinfo of name, address, telephones, fax, email, website, NTN, cname, csymbol}}
-- @end-master-versions

-- The same for the records of the lists the masters are filed under and the staff: account
-- types and sub types, item categories and sub-categories, business sectors and employees,
-- each written back by its own window. Added a version after the block above (appdb::
-- MoreMasterVersionsVersion); from the same counter.
-- @more-master-versions
{{record-version: AccLevel1}}
{{record-version: AccLevel2}}
{{record-version: bizsectors}}
{{record-version: Employees}}
{{record-version: StockLevel1}}
{{record-version: StockLevel2}}
-- @end-more-master-versions

-- Work table of the balance sheet, refilled on every preview.
CREATE TABLE TempBS (
    TypeID          INTEGER,
    NatureID        INTEGER,
    Type            TEXT DEFAULT '',
    Balance         INTEGER NOT NULL DEFAULT 0
);

-- Kept totals ------------------------------------------------------------------------------
-- Balances read these sums instead of every line since the year began: per account, and per
-- item and location, the lines of non-cancelled documents summed by the document's financial
-- year, the month of its date ('YYYY-MM'; '~' for a document without a date, which no dated
-- question counts) and its kind. A row is removed when its last line goes, so a row means at
-- least one line. Quantities are whole millionths of a piece of the item's carton (PackPcs;
-- 1 without the item), so that loose pieces sum exactly however many lines hold them (a piece
-- of 12 is no whole number of millionths of a carton); money is ten-thousandths as everywhere. The triggers below keep them in the
-- same transaction as the lines; appdb::rebuildKeptTotals() fills them from the lines.
-- Everything from the marker line on is also run on a book that was made without them.
-- @kept-totals

CREATE TABLE IF NOT EXISTS AccTotals (
    AccCode         INTEGER NOT NULL,
    fyid            INTEGER NOT NULL,
    Month           TEXT NOT NULL,
    TranType        INTEGER NOT NULL,
    Debit           INTEGER NOT NULL DEFAULT 0,
    Credit          INTEGER NOT NULL DEFAULT 0,
    Lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (fyid, AccCode, Month, TranType)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS ItemTotals (
    ItemCode        TEXT NOT NULL COLLATE NOCASE,
    LocationID      INTEGER NOT NULL,
    fyid            INTEGER NOT NULL,
    Month           TEXT NOT NULL,
    TranType        INTEGER NOT NULL,
    QtyIn           INTEGER NOT NULL DEFAULT 0, -- millionths of a piece
    QtyOut          INTEGER NOT NULL DEFAULT 0, -- millionths of a piece
    ValueIn         INTEGER NOT NULL DEFAULT 0, -- ItemValue of lines with a StockIn
    ValueOut        INTEGER NOT NULL DEFAULT 0, -- ItemValue of the other lines
    LinesIn         INTEGER NOT NULL DEFAULT 0, -- lines with a StockIn
    Lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (fyid, ItemCode, LocationID, Month, TranType)
) WITHOUT ROWID;

-- A row whose last line went is removed.
CREATE TRIGGER IF NOT EXISTS AccTotals_Empty AFTER UPDATE OF Lines ON AccTotals WHEN new.Lines = 0
BEGIN
    DELETE FROM AccTotals WHERE AccCode = new.AccCode AND fyid = new.fyid AND Month = new.Month
        AND TranType = new.TranType;
END;
CREATE TRIGGER IF NOT EXISTS ItemTotals_Empty AFTER UPDATE OF Lines ON ItemTotals WHEN new.Lines = 0
BEGIN
    DELETE FROM ItemTotals WHERE ItemCode = new.ItemCode AND LocationID = new.LocationID AND fyid = new.fyid
        AND Month = new.Month AND TranType = new.TranType;
END;

-- AccTotals summed over every kind of document, per account and month, for the readers that
-- ask no kind (a sixth of the rows to read); kept from AccTotals' own changes, whatever made
-- them. A row whose last line went is removed.
CREATE TABLE IF NOT EXISTS AccMonths (
    fyid            INTEGER NOT NULL,
    AccCode         INTEGER NOT NULL,
    Month           TEXT NOT NULL,
    Debit           INTEGER NOT NULL DEFAULT 0,
    Credit          INTEGER NOT NULL DEFAULT 0,
    Lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (fyid, AccCode, Month)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS AccMonths_In AFTER INSERT ON AccTotals
BEGIN
    INSERT INTO AccMonths (fyid, AccCode, Month, Debit, Credit, Lines)
    VALUES (new.fyid, new.AccCode, new.Month, new.Debit, new.Credit, new.Lines)
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + excluded.Lines;
END;
CREATE TRIGGER IF NOT EXISTS AccMonths_Out AFTER DELETE ON AccTotals
BEGIN
    UPDATE AccMonths SET Debit = Debit - old.Debit, Credit = Credit - old.Credit, Lines = Lines - old.Lines
    WHERE fyid = old.fyid AND AccCode = old.AccCode AND Month = old.Month;
END;
CREATE TRIGGER IF NOT EXISTS AccMonths_Change AFTER UPDATE ON AccTotals
BEGIN
    INSERT INTO AccMonths (fyid, AccCode, Month, Debit, Credit, Lines)
    VALUES (new.fyid, new.AccCode, new.Month, new.Debit, new.Credit, new.Lines)
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + excluded.Lines;
    UPDATE AccMonths SET Debit = Debit - old.Debit, Credit = Credit - old.Credit, Lines = Lines - old.Lines
    WHERE fyid = old.fyid AND AccCode = old.AccCode AND Month = old.Month;
END;
CREATE TRIGGER IF NOT EXISTS AccMonths_Empty AFTER UPDATE OF Lines ON AccMonths WHEN new.Lines = 0
BEGIN
    DELETE FROM AccMonths WHERE fyid = new.fyid AND AccCode = new.AccCode AND Month = new.Month;
END;

-- The same sums per account by the parts of a month that begin on its 1st, 9th, 17th and 25th
-- days (Part is the date of the part's first day, 'YYYY-MM-DD'; '~' for a document without a
-- date), so that a balance at a date within a month reads its whole parts and at most four
-- days' lines beside the whole months. Keyed by the part first: the parts of one month for
-- every account are one range. Kept from the lines and their documents, as AccTotals is; a row
-- whose last line went is removed.
CREATE TABLE IF NOT EXISTS AccParts (
    fyid            INTEGER NOT NULL,
    Part            TEXT NOT NULL,
    AccCode         INTEGER NOT NULL,
    Debit           INTEGER NOT NULL DEFAULT 0,
    Credit          INTEGER NOT NULL DEFAULT 0,
    Lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (fyid, Part, AccCode)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS AccParts_Empty AFTER UPDATE OF Lines ON AccParts WHEN new.Lines = 0
BEGIN
    DELETE FROM AccParts WHERE fyid = new.fyid AND Part = new.Part AND AccCode = new.AccCode;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_PartsIn AFTER INSERT ON SubTransactions
BEGIN
    INSERT INTO AccParts (fyid, Part, AccCode, Debit, Credit, Lines)
    SELECT t.fyid, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~'), new.AccCode, IFNULL(new.Debit, 0), IFNULL(new.Credit, 0), 1
    FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + 1;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_PartsOut AFTER DELETE ON SubTransactions
BEGIN
    UPDATE AccParts SET Debit = Debit - IFNULL(old.Debit, 0), Credit = Credit - IFNULL(old.Credit, 0),
        Lines = Lines - 1
    FROM (SELECT fyid, IFNULL(substr(TranDate, 1, 8) || CASE WHEN substr(TranDate, 9, 2) < '09' THEN '01' WHEN substr(TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AS Part FROM Transactions WHERE TranNo = old.TranNo AND Cancel = 0) AS t
    WHERE AccParts.fyid = t.fyid AND AccParts.Part = t.Part AND AccParts.AccCode = old.AccCode;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_PartsChange
AFTER UPDATE OF TranNo, AccCode, Debit, Credit ON SubTransactions
BEGIN
    UPDATE AccParts SET Debit = Debit - IFNULL(old.Debit, 0), Credit = Credit - IFNULL(old.Credit, 0),
        Lines = Lines - 1
    FROM (SELECT fyid, IFNULL(substr(TranDate, 1, 8) || CASE WHEN substr(TranDate, 9, 2) < '09' THEN '01' WHEN substr(TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AS Part FROM Transactions WHERE TranNo = old.TranNo AND Cancel = 0) AS t
    WHERE AccParts.fyid = t.fyid AND AccParts.Part = t.Part AND AccParts.AccCode = old.AccCode;
    INSERT INTO AccParts (fyid, Part, AccCode, Debit, Credit, Lines)
    SELECT t.fyid, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~'), new.AccCode, IFNULL(new.Debit, 0), IFNULL(new.Credit, 0), 1
    FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + 1;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_PartsOut BEFORE DELETE ON Transactions WHEN old.Cancel = 0
BEGIN
    UPDATE AccParts SET Debit = Debit - s.D, Credit = Credit - s.C, Lines = Lines - s.N
    FROM (SELECT AccCode, SUM(IFNULL(Debit, 0)) AS D, SUM(IFNULL(Credit, 0)) AS C, COUNT(*) AS N
          FROM SubTransactions WHERE TranNo = old.TranNo GROUP BY AccCode) AS s
    WHERE AccParts.fyid = old.fyid AND AccParts.Part = IFNULL(substr(old.TranDate, 1, 8) || CASE WHEN substr(old.TranDate, 9, 2) < '09' THEN '01' WHEN substr(old.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(old.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AND AccParts.AccCode = s.AccCode;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_PartsMove AFTER UPDATE OF TranDate, fyid, Cancel ON Transactions
WHEN old.fyid IS NOT new.fyid OR old.Cancel IS NOT new.Cancel
    OR IFNULL(substr(old.TranDate, 1, 8) || CASE WHEN substr(old.TranDate, 9, 2) < '09' THEN '01' WHEN substr(old.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(old.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') IS NOT IFNULL(substr(new.TranDate, 1, 8) || CASE WHEN substr(new.TranDate, 9, 2) < '09' THEN '01' WHEN substr(new.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(new.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~')
BEGIN
    UPDATE AccParts SET Debit = Debit - s.D, Credit = Credit - s.C, Lines = Lines - s.N
    FROM (SELECT AccCode, SUM(IFNULL(Debit, 0)) AS D, SUM(IFNULL(Credit, 0)) AS C, COUNT(*) AS N
          FROM SubTransactions WHERE TranNo = old.TranNo AND old.Cancel = 0 GROUP BY AccCode) AS s
    WHERE AccParts.fyid = old.fyid AND AccParts.Part = IFNULL(substr(old.TranDate, 1, 8) || CASE WHEN substr(old.TranDate, 9, 2) < '09' THEN '01' WHEN substr(old.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(old.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AND AccParts.AccCode = s.AccCode;
    INSERT INTO AccParts (fyid, Part, AccCode, Debit, Credit, Lines)
    SELECT new.fyid, IFNULL(substr(new.TranDate, 1, 8) || CASE WHEN substr(new.TranDate, 9, 2) < '09' THEN '01' WHEN substr(new.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(new.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~'), AccCode, SUM(IFNULL(Debit, 0)), SUM(IFNULL(Credit, 0)), COUNT(*)
    FROM SubTransactions WHERE TranNo = new.TranNo AND new.Cancel = 0 GROUP BY AccCode
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + excluded.Lines;
END;

-- The day book's lines (those with an amount, of every document, cancelled ones too) summed by
-- year, month, kind and whether the document is cancelled: its totals and its count over a
-- period read these few rows, not the lines of cancelled documents spread over the book.
-- Kept by the triggers below as AccTotals is; a row whose last line went is removed.
CREATE TABLE IF NOT EXISTS DayBookTotals (
    fyid            INTEGER NOT NULL,
    Month           TEXT NOT NULL,
    TranType        INTEGER NOT NULL,
    Cancelled       INTEGER NOT NULL,   -- 1: the lines of cancelled documents
    Debit           INTEGER NOT NULL DEFAULT 0,
    Credit          INTEGER NOT NULL DEFAULT 0,
    Lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (fyid, Month, TranType, Cancelled)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS DayBookTotals_Empty AFTER UPDATE OF Lines ON DayBookTotals WHEN new.Lines = 0
BEGIN
    DELETE FROM DayBookTotals WHERE fyid = new.fyid AND Month = new.Month AND TranType = new.TranType
        AND Cancelled = new.Cancelled;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_DayBookIn AFTER INSERT ON SubTransactions
WHEN new.Debit <> 0 OR new.Credit <> 0
BEGIN
    INSERT INTO DayBookTotals (fyid, Month, TranType, Cancelled, Debit, Credit, Lines)
    SELECT t.fyid, IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType, t.Cancel <> 0,
           IFNULL(new.Debit, 0), IFNULL(new.Credit, 0), 1
    FROM Transactions t WHERE t.TranNo = new.TranNo
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + 1;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_DayBookOut AFTER DELETE ON SubTransactions
WHEN old.Debit <> 0 OR old.Credit <> 0
BEGIN
    UPDATE DayBookTotals SET Debit = Debit - IFNULL(old.Debit, 0), Credit = Credit - IFNULL(old.Credit, 0),
        Lines = Lines - 1
    FROM (SELECT fyid, TranType, IFNULL(substr(TranDate, 1, 7), '~') AS Month, Cancel <> 0 AS Cancelled
          FROM Transactions WHERE TranNo = old.TranNo) AS t
    WHERE DayBookTotals.fyid = t.fyid AND DayBookTotals.Month = t.Month AND DayBookTotals.TranType = t.TranType
        AND DayBookTotals.Cancelled = t.Cancelled;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_DayBookChange AFTER UPDATE OF TranNo, Debit, Credit ON SubTransactions
BEGIN
    UPDATE DayBookTotals SET Debit = Debit - IFNULL(old.Debit, 0), Credit = Credit - IFNULL(old.Credit, 0),
        Lines = Lines - 1
    FROM (SELECT fyid, TranType, IFNULL(substr(TranDate, 1, 7), '~') AS Month, Cancel <> 0 AS Cancelled
          FROM Transactions WHERE TranNo = old.TranNo AND (old.Debit <> 0 OR old.Credit <> 0)) AS t
    WHERE DayBookTotals.fyid = t.fyid AND DayBookTotals.Month = t.Month AND DayBookTotals.TranType = t.TranType
        AND DayBookTotals.Cancelled = t.Cancelled;
    INSERT INTO DayBookTotals (fyid, Month, TranType, Cancelled, Debit, Credit, Lines)
    SELECT t.fyid, IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType, t.Cancel <> 0,
           IFNULL(new.Debit, 0), IFNULL(new.Credit, 0), 1
    FROM Transactions t WHERE t.TranNo = new.TranNo AND (new.Debit <> 0 OR new.Credit <> 0)
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + 1;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_DayBookOut BEFORE DELETE ON Transactions
BEGIN
    UPDATE DayBookTotals SET Debit = Debit - s.D, Credit = Credit - s.C, Lines = Lines - s.N
    FROM (SELECT SUM(IFNULL(Debit, 0)) AS D, SUM(IFNULL(Credit, 0)) AS C, COUNT(*) AS N
          FROM SubTransactions WHERE TranNo = old.TranNo AND (Debit <> 0 OR Credit <> 0)) AS s
    WHERE s.N > 0 AND DayBookTotals.fyid = old.fyid AND DayBookTotals.Month = IFNULL(substr(old.TranDate, 1, 7), '~')
        AND DayBookTotals.TranType = old.TranType AND DayBookTotals.Cancelled = (old.Cancel <> 0);
END;
CREATE TRIGGER IF NOT EXISTS Transactions_DayBookMove AFTER UPDATE OF TranDate, fyid, Cancel, TranType ON Transactions
WHEN old.TranDate IS NOT new.TranDate OR old.fyid IS NOT new.fyid OR (old.Cancel <> 0) IS NOT (new.Cancel <> 0)
    OR old.TranType IS NOT new.TranType
BEGIN
    UPDATE DayBookTotals SET Debit = Debit - s.D, Credit = Credit - s.C, Lines = Lines - s.N
    FROM (SELECT SUM(IFNULL(Debit, 0)) AS D, SUM(IFNULL(Credit, 0)) AS C, COUNT(*) AS N
          FROM SubTransactions WHERE TranNo = old.TranNo AND (Debit <> 0 OR Credit <> 0)) AS s
    WHERE s.N > 0 AND DayBookTotals.fyid = old.fyid AND DayBookTotals.Month = IFNULL(substr(old.TranDate, 1, 7), '~')
        AND DayBookTotals.TranType = old.TranType AND DayBookTotals.Cancelled = (old.Cancel <> 0);
    INSERT INTO DayBookTotals (fyid, Month, TranType, Cancelled, Debit, Credit, Lines)
    SELECT new.fyid, IFNULL(substr(new.TranDate, 1, 7), '~'), new.TranType, new.Cancel <> 0, D, C, N
    FROM (SELECT SUM(IFNULL(Debit, 0)) AS D, SUM(IFNULL(Credit, 0)) AS C, COUNT(*) AS N
          FROM SubTransactions WHERE TranNo = new.TranNo AND (Debit <> 0 OR Credit <> 0)) WHERE N > 0
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + excluded.Lines;
END;

-- Ledger lines. A line counts while its document exists and is not cancelled; a document's
-- delete takes its lines out of the totals before the cascade removes them, and the cascaded
-- deletes find no document.
CREATE TRIGGER IF NOT EXISTS SubTransactions_TotalsIn AFTER INSERT ON SubTransactions
BEGIN
    INSERT INTO AccTotals (AccCode, fyid, Month, TranType, Debit, Credit, Lines)
    SELECT new.AccCode, t.fyid, IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType,
           IFNULL(new.Debit, 0), IFNULL(new.Credit, 0), 1
    FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + 1;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_TotalsOut AFTER DELETE ON SubTransactions
BEGIN
    UPDATE AccTotals SET Debit = Debit - IFNULL(old.Debit, 0), Credit = Credit - IFNULL(old.Credit, 0),
        Lines = Lines - 1
    FROM (SELECT fyid, TranType, IFNULL(substr(TranDate, 1, 7), '~') AS Month FROM Transactions
          WHERE TranNo = old.TranNo AND Cancel = 0) AS t
    WHERE AccTotals.AccCode = old.AccCode AND AccTotals.fyid = t.fyid AND AccTotals.Month = t.Month
        AND AccTotals.TranType = t.TranType;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_TotalsChange
AFTER UPDATE OF TranNo, AccCode, Debit, Credit ON SubTransactions
BEGIN
    UPDATE AccTotals SET Debit = Debit - IFNULL(old.Debit, 0), Credit = Credit - IFNULL(old.Credit, 0),
        Lines = Lines - 1
    FROM (SELECT fyid, TranType, IFNULL(substr(TranDate, 1, 7), '~') AS Month FROM Transactions
          WHERE TranNo = old.TranNo AND Cancel = 0) AS t
    WHERE AccTotals.AccCode = old.AccCode AND AccTotals.fyid = t.fyid AND AccTotals.Month = t.Month
        AND AccTotals.TranType = t.TranType;
    INSERT INTO AccTotals (AccCode, fyid, Month, TranType, Debit, Credit, Lines)
    SELECT new.AccCode, t.fyid, IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType,
           IFNULL(new.Debit, 0), IFNULL(new.Credit, 0), 1
    FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + 1;
END;

-- Item lines, the same way.
CREATE TRIGGER IF NOT EXISTS StockFlow_TotalsIn AFTER INSERT ON StockFlow
BEGIN
    INSERT INTO ItemTotals (ItemCode, LocationID, fyid, Month, TranType, QtyIn, QtyOut, ValueIn, ValueOut,
                            LinesIn, Lines)
    SELECT new.ItemCode, new.LocationID, t.fyid, IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType,
           CAST(ROUND(IFNULL(new.StockIn, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER),
           CAST(ROUND(IFNULL(new.StockOut, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER),
           CASE WHEN new.StockIn IS NULL THEN 0 ELSE new.ItemValue END,
           CASE WHEN new.StockIn IS NULL THEN new.ItemValue ELSE 0 END,
           new.StockIn IS NOT NULL, 1
    FROM Transactions t LEFT JOIN StockLevel3 i ON i.ItemCode = new.ItemCode
    WHERE t.TranNo = new.TranNo AND t.Cancel = 0
    ON CONFLICT DO UPDATE SET QtyIn = QtyIn + excluded.QtyIn, QtyOut = QtyOut + excluded.QtyOut,
        ValueIn = ValueIn + excluded.ValueIn, ValueOut = ValueOut + excluded.ValueOut,
        LinesIn = LinesIn + excluded.LinesIn, Lines = Lines + 1;
END;
CREATE TRIGGER IF NOT EXISTS StockFlow_TotalsOut AFTER DELETE ON StockFlow
BEGIN
    UPDATE ItemTotals SET QtyIn = QtyIn - CAST(ROUND(IFNULL(old.StockIn, 0) * t.Pack * 1000000) AS INTEGER),
        QtyOut = QtyOut - CAST(ROUND(IFNULL(old.StockOut, 0) * t.Pack * 1000000) AS INTEGER),
        ValueIn = ValueIn - CASE WHEN old.StockIn IS NULL THEN 0 ELSE old.ItemValue END,
        ValueOut = ValueOut - CASE WHEN old.StockIn IS NULL THEN old.ItemValue ELSE 0 END,
        LinesIn = LinesIn - (old.StockIn IS NOT NULL), Lines = Lines - 1
    FROM (SELECT t.fyid, t.TranType, IFNULL(substr(t.TranDate, 1, 7), '~') AS Month, CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END AS Pack
          FROM Transactions t LEFT JOIN StockLevel3 i ON i.ItemCode = old.ItemCode
          WHERE t.TranNo = old.TranNo AND t.Cancel = 0) AS t
    WHERE ItemTotals.ItemCode = old.ItemCode AND ItemTotals.LocationID = old.LocationID
        AND ItemTotals.fyid = t.fyid AND ItemTotals.Month = t.Month AND ItemTotals.TranType = t.TranType;
END;
CREATE TRIGGER IF NOT EXISTS StockFlow_TotalsChange
AFTER UPDATE OF TranNo, ItemCode, LocationID, StockIn, StockOut, ItemValue ON StockFlow
BEGIN
    UPDATE ItemTotals SET QtyIn = QtyIn - CAST(ROUND(IFNULL(old.StockIn, 0) * t.Pack * 1000000) AS INTEGER),
        QtyOut = QtyOut - CAST(ROUND(IFNULL(old.StockOut, 0) * t.Pack * 1000000) AS INTEGER),
        ValueIn = ValueIn - CASE WHEN old.StockIn IS NULL THEN 0 ELSE old.ItemValue END,
        ValueOut = ValueOut - CASE WHEN old.StockIn IS NULL THEN old.ItemValue ELSE 0 END,
        LinesIn = LinesIn - (old.StockIn IS NOT NULL), Lines = Lines - 1
    FROM (SELECT t.fyid, t.TranType, IFNULL(substr(t.TranDate, 1, 7), '~') AS Month, CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END AS Pack
          FROM Transactions t LEFT JOIN StockLevel3 i ON i.ItemCode = old.ItemCode
          WHERE t.TranNo = old.TranNo AND t.Cancel = 0) AS t
    WHERE ItemTotals.ItemCode = old.ItemCode AND ItemTotals.LocationID = old.LocationID
        AND ItemTotals.fyid = t.fyid AND ItemTotals.Month = t.Month AND ItemTotals.TranType = t.TranType;
    INSERT INTO ItemTotals (ItemCode, LocationID, fyid, Month, TranType, QtyIn, QtyOut, ValueIn, ValueOut,
                            LinesIn, Lines)
    SELECT new.ItemCode, new.LocationID, t.fyid, IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType,
           CAST(ROUND(IFNULL(new.StockIn, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER),
           CAST(ROUND(IFNULL(new.StockOut, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER),
           CASE WHEN new.StockIn IS NULL THEN 0 ELSE new.ItemValue END,
           CASE WHEN new.StockIn IS NULL THEN new.ItemValue ELSE 0 END,
           new.StockIn IS NOT NULL, 1
    FROM Transactions t LEFT JOIN StockLevel3 i ON i.ItemCode = new.ItemCode
    WHERE t.TranNo = new.TranNo AND t.Cancel = 0
    ON CONFLICT DO UPDATE SET QtyIn = QtyIn + excluded.QtyIn, QtyOut = QtyOut + excluded.QtyOut,
        ValueIn = ValueIn + excluded.ValueIn, ValueOut = ValueOut + excluded.ValueOut,
        LinesIn = LinesIn + excluded.LinesIn, Lines = Lines + 1;
END;

-- Documents: a delete takes the lines out first; a change of date, year, kind or the cancel
-- flag moves every line from the old place in the totals to the new.
CREATE TRIGGER IF NOT EXISTS Transactions_TotalsOut BEFORE DELETE ON Transactions WHEN old.Cancel = 0
BEGIN
    UPDATE AccTotals SET Debit = Debit - s.D, Credit = Credit - s.C, Lines = Lines - s.N
    FROM (SELECT AccCode, SUM(IFNULL(Debit, 0)) AS D, SUM(IFNULL(Credit, 0)) AS C, COUNT(*) AS N
          FROM SubTransactions WHERE TranNo = old.TranNo GROUP BY AccCode) AS s
    WHERE AccTotals.AccCode = s.AccCode AND AccTotals.fyid = old.fyid
        AND AccTotals.Month = IFNULL(substr(old.TranDate, 1, 7), '~') AND AccTotals.TranType = old.TranType;
    UPDATE ItemTotals SET QtyIn = QtyIn - s.QI, QtyOut = QtyOut - s.QO, ValueIn = ValueIn - s.VI,
        ValueOut = ValueOut - s.VO, LinesIn = LinesIn - s.NI, Lines = Lines - s.N
    FROM (SELECT f.ItemCode AS ItemCode, f.LocationID AS LocationID,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO,
                 SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END) AS VI,
                 SUM(CASE WHEN f.StockIn IS NULL THEN f.ItemValue ELSE 0 END) AS VO,
                 SUM(f.StockIn IS NOT NULL) AS NI, COUNT(*) AS N
          FROM StockFlow f
          WHERE f.TranNo = old.TranNo GROUP BY f.ItemCode, f.LocationID) AS s
    WHERE ItemTotals.ItemCode = s.ItemCode AND ItemTotals.LocationID = s.LocationID AND ItemTotals.fyid = old.fyid
        AND ItemTotals.Month = IFNULL(substr(old.TranDate, 1, 7), '~') AND ItemTotals.TranType = old.TranType;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_TotalsMove AFTER UPDATE OF TranDate, fyid, Cancel, TranType ON Transactions
WHEN old.TranDate IS NOT new.TranDate OR old.fyid IS NOT new.fyid OR old.Cancel IS NOT new.Cancel
    OR old.TranType IS NOT new.TranType
BEGIN
    UPDATE AccTotals SET Debit = Debit - s.D, Credit = Credit - s.C, Lines = Lines - s.N
    FROM (SELECT AccCode, SUM(IFNULL(Debit, 0)) AS D, SUM(IFNULL(Credit, 0)) AS C, COUNT(*) AS N
          FROM SubTransactions WHERE TranNo = old.TranNo AND old.Cancel = 0 GROUP BY AccCode) AS s
    WHERE AccTotals.AccCode = s.AccCode AND AccTotals.fyid = old.fyid
        AND AccTotals.Month = IFNULL(substr(old.TranDate, 1, 7), '~') AND AccTotals.TranType = old.TranType;
    INSERT INTO AccTotals (AccCode, fyid, Month, TranType, Debit, Credit, Lines)
    SELECT AccCode, new.fyid, IFNULL(substr(new.TranDate, 1, 7), '~'), new.TranType,
           SUM(IFNULL(Debit, 0)), SUM(IFNULL(Credit, 0)), COUNT(*)
    FROM SubTransactions WHERE TranNo = new.TranNo AND new.Cancel = 0 GROUP BY AccCode
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + excluded.Lines;
    UPDATE ItemTotals SET QtyIn = QtyIn - s.QI, QtyOut = QtyOut - s.QO, ValueIn = ValueIn - s.VI,
        ValueOut = ValueOut - s.VO, LinesIn = LinesIn - s.NI, Lines = Lines - s.N
    FROM (SELECT f.ItemCode AS ItemCode, f.LocationID AS LocationID,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO,
                 SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END) AS VI,
                 SUM(CASE WHEN f.StockIn IS NULL THEN f.ItemValue ELSE 0 END) AS VO,
                 SUM(f.StockIn IS NOT NULL) AS NI, COUNT(*) AS N
          FROM StockFlow f
          WHERE f.TranNo = old.TranNo AND old.Cancel = 0 GROUP BY f.ItemCode, f.LocationID) AS s
    WHERE ItemTotals.ItemCode = s.ItemCode AND ItemTotals.LocationID = s.LocationID AND ItemTotals.fyid = old.fyid
        AND ItemTotals.Month = IFNULL(substr(old.TranDate, 1, 7), '~') AND ItemTotals.TranType = old.TranType;
    INSERT INTO ItemTotals (ItemCode, LocationID, fyid, Month, TranType, QtyIn, QtyOut, ValueIn, ValueOut,
                            LinesIn, Lines)
    SELECT f.ItemCode, f.LocationID, new.fyid, IFNULL(substr(new.TranDate, 1, 7), '~'), new.TranType,
           SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)),
           SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)),
           SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END),
           SUM(CASE WHEN f.StockIn IS NULL THEN f.ItemValue ELSE 0 END),
           SUM(f.StockIn IS NOT NULL), COUNT(*)
    FROM StockFlow f
          WHERE f.TranNo = new.TranNo AND new.Cancel = 0 GROUP BY f.ItemCode, f.LocationID
    ON CONFLICT DO UPDATE SET QtyIn = QtyIn + excluded.QtyIn, QtyOut = QtyOut + excluded.QtyOut,
        ValueIn = ValueIn + excluded.ValueIn, ValueOut = ValueOut + excluded.ValueOut,
        LinesIn = LinesIn + excluded.LinesIn, Lines = Lines + excluded.Lines;
END;

-- The quantities follow the item's pieces to a carton: a change of it, or an item written or
-- removed while lines name its code, counts the item's lines again, so that the cartons they
-- hold stay as written.
CREATE TRIGGER IF NOT EXISTS StockLevel3_TotalsIn AFTER INSERT ON StockLevel3
BEGIN
    UPDATE ItemTotals SET QtyIn = s.QI, QtyOut = s.QO
    FROM (SELECT f.LocationID AS LocationID, t.fyid AS fyid, IFNULL(substr(t.TranDate, 1, 7), '~') AS Month,
                 t.TranType AS TranType,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO
          FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo
          WHERE f.ItemCode = new.ItemCode AND t.Cancel = 0 GROUP BY f.LocationID, t.fyid, Month, t.TranType) AS s
    WHERE ItemTotals.fyid = s.fyid AND ItemTotals.ItemCode = new.ItemCode AND ItemTotals.LocationID = s.LocationID
        AND ItemTotals.Month = s.Month AND ItemTotals.TranType = s.TranType;
END;
CREATE TRIGGER IF NOT EXISTS StockLevel3_TotalsOut AFTER DELETE ON StockLevel3
BEGIN
    UPDATE ItemTotals SET QtyIn = s.QI, QtyOut = s.QO
    FROM (SELECT f.LocationID AS LocationID, t.fyid AS fyid, IFNULL(substr(t.TranDate, 1, 7), '~') AS Month,
                 t.TranType AS TranType,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO
          FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo
          WHERE f.ItemCode = old.ItemCode AND t.Cancel = 0 GROUP BY f.LocationID, t.fyid, Month, t.TranType) AS s
    WHERE ItemTotals.fyid = s.fyid AND ItemTotals.ItemCode = old.ItemCode AND ItemTotals.LocationID = s.LocationID
        AND ItemTotals.Month = s.Month AND ItemTotals.TranType = s.TranType;
END;
CREATE TRIGGER IF NOT EXISTS StockLevel3_TotalsPack AFTER UPDATE OF ItemCode, PackPcs ON StockLevel3
WHEN old.ItemCode IS NOT new.ItemCode OR old.PackPcs IS NOT new.PackPcs
BEGIN
    UPDATE ItemTotals SET QtyIn = s.QI, QtyOut = s.QO
    FROM (SELECT f.LocationID AS LocationID, t.fyid AS fyid, IFNULL(substr(t.TranDate, 1, 7), '~') AS Month,
                 t.TranType AS TranType,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO
          FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo
          WHERE f.ItemCode = old.ItemCode AND t.Cancel = 0 GROUP BY f.LocationID, t.fyid, Month, t.TranType) AS s
    WHERE ItemTotals.fyid = s.fyid AND ItemTotals.ItemCode = old.ItemCode AND ItemTotals.LocationID = s.LocationID
        AND ItemTotals.Month = s.Month AND ItemTotals.TranType = s.TranType;
    UPDATE ItemTotals SET QtyIn = s.QI, QtyOut = s.QO
    FROM (SELECT f.LocationID AS LocationID, t.fyid AS fyid, IFNULL(substr(t.TranDate, 1, 7), '~') AS Month,
                 t.TranType AS TranType,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO
          FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo
          WHERE f.ItemCode = new.ItemCode AND t.Cancel = 0 GROUP BY f.LocationID, t.fyid, Month, t.TranType) AS s
    WHERE ItemTotals.fyid = s.fyid AND ItemTotals.ItemCode = new.ItemCode AND ItemTotals.LocationID = s.LocationID
        AND ItemTotals.Month = s.Month AND ItemTotals.TranType = s.TranType;
END;

-- The items' sums by the parts of a month, as AccParts are the accounts' (over every
-- location): the stock at a date within a month reads the whole parts and at most four days'
-- lines beside the whole months. Kept from the lines, their documents and the items' pieces to
-- a carton as ItemTotals is; a row whose last line went is removed.
CREATE TABLE IF NOT EXISTS ItemParts (
    fyid            INTEGER NOT NULL,
    Part            TEXT NOT NULL,
    ItemCode        TEXT NOT NULL COLLATE NOCASE,
    TranType        INTEGER NOT NULL,
    QtyIn           INTEGER NOT NULL DEFAULT 0, -- millionths of a piece
    QtyOut          INTEGER NOT NULL DEFAULT 0, -- millionths of a piece
    ValueIn         INTEGER NOT NULL DEFAULT 0, -- ItemValue of lines with a StockIn
    LinesIn         INTEGER NOT NULL DEFAULT 0, -- lines with a StockIn
    Lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (fyid, Part, ItemCode, TranType)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS ItemParts_Empty AFTER UPDATE OF Lines ON ItemParts WHEN new.Lines = 0
BEGIN
    DELETE FROM ItemParts WHERE fyid = new.fyid AND Part = new.Part AND ItemCode = new.ItemCode
        AND TranType = new.TranType;
END;
CREATE TRIGGER IF NOT EXISTS StockFlow_PartsIn AFTER INSERT ON StockFlow
BEGIN
    INSERT INTO ItemParts (fyid, Part, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, Lines)
    SELECT t.fyid, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~'), new.ItemCode, t.TranType,
           CAST(ROUND(IFNULL(new.StockIn, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER),
           CAST(ROUND(IFNULL(new.StockOut, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER),
           CASE WHEN new.StockIn IS NULL THEN 0 ELSE new.ItemValue END, new.StockIn IS NOT NULL, 1
    FROM Transactions t LEFT JOIN StockLevel3 i ON i.ItemCode = new.ItemCode
    WHERE t.TranNo = new.TranNo AND t.Cancel = 0
    ON CONFLICT DO UPDATE SET QtyIn = QtyIn + excluded.QtyIn, QtyOut = QtyOut + excluded.QtyOut,
        ValueIn = ValueIn + excluded.ValueIn, LinesIn = LinesIn + excluded.LinesIn, Lines = Lines + 1;
END;
CREATE TRIGGER IF NOT EXISTS StockFlow_PartsOut AFTER DELETE ON StockFlow
BEGIN
    UPDATE ItemParts SET QtyIn = QtyIn - CAST(ROUND(IFNULL(old.StockIn, 0) * t.Pack * 1000000) AS INTEGER),
        QtyOut = QtyOut - CAST(ROUND(IFNULL(old.StockOut, 0) * t.Pack * 1000000) AS INTEGER),
        ValueIn = ValueIn - CASE WHEN old.StockIn IS NULL THEN 0 ELSE old.ItemValue END,
        LinesIn = LinesIn - (old.StockIn IS NOT NULL), Lines = Lines - 1
    FROM (SELECT t.fyid, t.TranType, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AS Part, CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END AS Pack
          FROM Transactions t LEFT JOIN StockLevel3 i ON i.ItemCode = old.ItemCode
          WHERE t.TranNo = old.TranNo AND t.Cancel = 0) AS t
    WHERE ItemParts.fyid = t.fyid AND ItemParts.Part = t.Part AND ItemParts.ItemCode = old.ItemCode
        AND ItemParts.TranType = t.TranType;
END;
CREATE TRIGGER IF NOT EXISTS StockFlow_PartsChange
AFTER UPDATE OF TranNo, ItemCode, StockIn, StockOut, ItemValue ON StockFlow
BEGIN
    UPDATE ItemParts SET QtyIn = QtyIn - CAST(ROUND(IFNULL(old.StockIn, 0) * t.Pack * 1000000) AS INTEGER),
        QtyOut = QtyOut - CAST(ROUND(IFNULL(old.StockOut, 0) * t.Pack * 1000000) AS INTEGER),
        ValueIn = ValueIn - CASE WHEN old.StockIn IS NULL THEN 0 ELSE old.ItemValue END,
        LinesIn = LinesIn - (old.StockIn IS NOT NULL), Lines = Lines - 1
    FROM (SELECT t.fyid, t.TranType, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AS Part, CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END AS Pack
          FROM Transactions t LEFT JOIN StockLevel3 i ON i.ItemCode = old.ItemCode
          WHERE t.TranNo = old.TranNo AND t.Cancel = 0) AS t
    WHERE ItemParts.fyid = t.fyid AND ItemParts.Part = t.Part AND ItemParts.ItemCode = old.ItemCode
        AND ItemParts.TranType = t.TranType;
    INSERT INTO ItemParts (fyid, Part, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, Lines)
    SELECT t.fyid, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~'), new.ItemCode, t.TranType,
           CAST(ROUND(IFNULL(new.StockIn, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER),
           CAST(ROUND(IFNULL(new.StockOut, 0) * CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END * 1000000) AS INTEGER),
           CASE WHEN new.StockIn IS NULL THEN 0 ELSE new.ItemValue END, new.StockIn IS NOT NULL, 1
    FROM Transactions t LEFT JOIN StockLevel3 i ON i.ItemCode = new.ItemCode
    WHERE t.TranNo = new.TranNo AND t.Cancel = 0
    ON CONFLICT DO UPDATE SET QtyIn = QtyIn + excluded.QtyIn, QtyOut = QtyOut + excluded.QtyOut,
        ValueIn = ValueIn + excluded.ValueIn, LinesIn = LinesIn + excluded.LinesIn, Lines = Lines + 1;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_ItemPartsOut BEFORE DELETE ON Transactions WHEN old.Cancel = 0
BEGIN
    UPDATE ItemParts SET QtyIn = QtyIn - s.QI, QtyOut = QtyOut - s.QO, ValueIn = ValueIn - s.VI,
        LinesIn = LinesIn - s.NI, Lines = Lines - s.N
    FROM (SELECT f.ItemCode AS ItemCode,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO,
                 SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END) AS VI,
                 SUM(f.StockIn IS NOT NULL) AS NI, COUNT(*) AS N
          FROM StockFlow f WHERE f.TranNo = old.TranNo GROUP BY f.ItemCode) AS s
    WHERE ItemParts.fyid = old.fyid AND ItemParts.Part = IFNULL(substr(old.TranDate, 1, 8) || CASE WHEN substr(old.TranDate, 9, 2) < '09' THEN '01' WHEN substr(old.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(old.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~')
        AND ItemParts.ItemCode = s.ItemCode AND ItemParts.TranType = old.TranType;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_ItemPartsMove AFTER UPDATE OF TranDate, fyid, Cancel, TranType ON Transactions
WHEN old.fyid IS NOT new.fyid OR old.Cancel IS NOT new.Cancel OR old.TranType IS NOT new.TranType
    OR IFNULL(substr(old.TranDate, 1, 8) || CASE WHEN substr(old.TranDate, 9, 2) < '09' THEN '01' WHEN substr(old.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(old.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') IS NOT IFNULL(substr(new.TranDate, 1, 8) || CASE WHEN substr(new.TranDate, 9, 2) < '09' THEN '01' WHEN substr(new.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(new.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~')
BEGIN
    UPDATE ItemParts SET QtyIn = QtyIn - s.QI, QtyOut = QtyOut - s.QO, ValueIn = ValueIn - s.VI,
        LinesIn = LinesIn - s.NI, Lines = Lines - s.N
    FROM (SELECT f.ItemCode AS ItemCode,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO,
                 SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END) AS VI,
                 SUM(f.StockIn IS NOT NULL) AS NI, COUNT(*) AS N
          FROM StockFlow f WHERE f.TranNo = old.TranNo AND old.Cancel = 0 GROUP BY f.ItemCode) AS s
    WHERE ItemParts.fyid = old.fyid AND ItemParts.Part = IFNULL(substr(old.TranDate, 1, 8) || CASE WHEN substr(old.TranDate, 9, 2) < '09' THEN '01' WHEN substr(old.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(old.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~')
        AND ItemParts.ItemCode = s.ItemCode AND ItemParts.TranType = old.TranType;
    INSERT INTO ItemParts (fyid, Part, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, Lines)
    SELECT new.fyid, IFNULL(substr(new.TranDate, 1, 8) || CASE WHEN substr(new.TranDate, 9, 2) < '09' THEN '01' WHEN substr(new.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(new.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~'), f.ItemCode, new.TranType,
           SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)),
           SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)),
           SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END), SUM(f.StockIn IS NOT NULL), COUNT(*)
    FROM StockFlow f WHERE f.TranNo = new.TranNo AND new.Cancel = 0 GROUP BY f.ItemCode
    ON CONFLICT DO UPDATE SET QtyIn = QtyIn + excluded.QtyIn, QtyOut = QtyOut + excluded.QtyOut,
        ValueIn = ValueIn + excluded.ValueIn, LinesIn = LinesIn + excluded.LinesIn, Lines = Lines + excluded.Lines;
END;
-- The item's quantities counted again when its pieces to a carton change, as ItemTotals' are.
CREATE TRIGGER IF NOT EXISTS StockLevel3_PartsIn AFTER INSERT ON StockLevel3
BEGIN
    UPDATE ItemParts SET QtyIn = s.QI, QtyOut = s.QO
    FROM (SELECT t.fyid AS fyid, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AS Part, t.TranType AS TranType,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO
          FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo
          WHERE f.ItemCode = new.ItemCode AND t.Cancel = 0 GROUP BY t.fyid, Part, t.TranType) AS s
    WHERE ItemParts.fyid = s.fyid AND ItemParts.Part = s.Part AND ItemParts.ItemCode = new.ItemCode
        AND ItemParts.TranType = s.TranType;
END;
CREATE TRIGGER IF NOT EXISTS StockLevel3_PartsOut AFTER DELETE ON StockLevel3
BEGIN
    UPDATE ItemParts SET QtyIn = s.QI, QtyOut = s.QO
    FROM (SELECT t.fyid AS fyid, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AS Part, t.TranType AS TranType,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO
          FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo
          WHERE f.ItemCode = old.ItemCode AND t.Cancel = 0 GROUP BY t.fyid, Part, t.TranType) AS s
    WHERE ItemParts.fyid = s.fyid AND ItemParts.Part = s.Part AND ItemParts.ItemCode = old.ItemCode
        AND ItemParts.TranType = s.TranType;
END;
CREATE TRIGGER IF NOT EXISTS StockLevel3_PartsPack AFTER UPDATE OF ItemCode, PackPcs ON StockLevel3
WHEN old.ItemCode IS NOT new.ItemCode OR old.PackPcs IS NOT new.PackPcs
BEGIN
    UPDATE ItemParts SET QtyIn = s.QI, QtyOut = s.QO
    FROM (SELECT t.fyid AS fyid, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AS Part, t.TranType AS TranType,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO
          FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo
          WHERE f.ItemCode = old.ItemCode AND t.Cancel = 0 GROUP BY t.fyid, Part, t.TranType) AS s
    WHERE ItemParts.fyid = s.fyid AND ItemParts.Part = s.Part AND ItemParts.ItemCode = old.ItemCode
        AND ItemParts.TranType = s.TranType;
    UPDATE ItemParts SET QtyIn = s.QI, QtyOut = s.QO
    FROM (SELECT t.fyid AS fyid, IFNULL(substr(t.TranDate, 1, 8) || CASE WHEN substr(t.TranDate, 9, 2) < '09' THEN '01' WHEN substr(t.TranDate, 9, 2) < '17' THEN '09'
        WHEN substr(t.TranDate, 9, 2) < '25' THEN '17' ELSE '25' END, '~') AS Part, t.TranType AS TranType,
                 SUM(CAST(ROUND(IFNULL(f.StockIn, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QI,
                 SUM(CAST(ROUND(IFNULL(f.StockOut, 0) * IFNULL((SELECT CASE WHEN i.PackPcs > 0 THEN i.PackPcs ELSE 1 END FROM StockLevel3 i WHERE i.ItemCode = f.ItemCode), 1) * 1000000) AS INTEGER)) AS QO
          FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo
          WHERE f.ItemCode = new.ItemCode AND t.Cancel = 0 GROUP BY t.fyid, Part, t.TranType) AS s
    WHERE ItemParts.fyid = s.fyid AND ItemParts.Part = s.Part AND ItemParts.ItemCode = new.ItemCode
        AND ItemParts.TranType = s.TranType;
END;

-- A ledger or stock line carries its document's date (LineDate), for the ledger's and the bin
-- cards' indexes, and a stock line its document's party, kind and year too, for the stock
-- panel's: set as the line is written or moved to another document, and on every line when
-- the document's changes, whatever wrote it.
CREATE TRIGGER IF NOT EXISTS SubTransactions_DateIn AFTER INSERT ON SubTransactions
WHEN new.LineDate IS NOT (SELECT TranDate FROM Transactions WHERE TranNo = new.TranNo)
BEGIN
    UPDATE SubTransactions SET LineDate = (SELECT TranDate FROM Transactions WHERE TranNo = new.TranNo)
    WHERE Serial = new.Serial;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_DateChange AFTER UPDATE OF TranNo, LineDate ON SubTransactions
WHEN new.LineDate IS NOT (SELECT TranDate FROM Transactions WHERE TranNo = new.TranNo)
BEGIN
    UPDATE SubTransactions SET LineDate = (SELECT TranDate FROM Transactions WHERE TranNo = new.TranNo)
    WHERE Serial = new.Serial;
END;
CREATE TRIGGER IF NOT EXISTS StockFlow_DateIn AFTER INSERT ON StockFlow
WHEN (new.LineDate, new.LineParty, new.LineKind, new.LineYear)
    IS NOT (SELECT TranDate, partycode2, TranType, fyid FROM Transactions WHERE TranNo = new.TranNo)
BEGIN
    UPDATE StockFlow SET (LineDate, LineParty, LineKind, LineYear)
        = (SELECT TranDate, partycode2, TranType, fyid FROM Transactions WHERE TranNo = new.TranNo)
    WHERE FlowId = new.FlowId;
END;
CREATE TRIGGER IF NOT EXISTS StockFlow_DateChange
AFTER UPDATE OF TranNo, LineDate, LineParty, LineKind, LineYear ON StockFlow
WHEN (new.LineDate, new.LineParty, new.LineKind, new.LineYear)
    IS NOT (SELECT TranDate, partycode2, TranType, fyid FROM Transactions WHERE TranNo = new.TranNo)
BEGIN
    UPDATE StockFlow SET (LineDate, LineParty, LineKind, LineYear)
        = (SELECT TranDate, partycode2, TranType, fyid FROM Transactions WHERE TranNo = new.TranNo)
    WHERE FlowId = new.FlowId;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_DateLines AFTER UPDATE OF TranDate ON Transactions
WHEN old.TranDate IS NOT new.TranDate
BEGIN
    UPDATE SubTransactions SET LineDate = new.TranDate WHERE TranNo = new.TranNo;
    UPDATE StockFlow SET LineDate = new.TranDate WHERE TranNo = new.TranNo;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_PartyLines AFTER UPDATE OF partycode2, TranType, fyid ON Transactions
WHEN (old.partycode2, old.TranType, old.fyid) IS NOT (new.partycode2, new.TranType, new.fyid)
BEGIN
    UPDATE StockFlow SET LineParty = new.partycode2, LineKind = new.TranType, LineYear = new.fyid
    WHERE TranNo = new.TranNo;
END;

-- Accounts and items whose stored running balances (SubTransactions.Balance and Status,
-- StockRunning) may no longer be right in a year: anything that moves a line, or writes a
-- stored balance, names its account or item here, so that the stores rewrite those alone. An
-- item named in ItemStale is stale under every stock-movement filter of its year; a store
-- hands the names on to the year's other filters (ItemFilterStale) as it takes them.
CREATE TABLE IF NOT EXISTS AccStale (
    fyid            INTEGER NOT NULL,
    AccCode         INTEGER NOT NULL,
    PRIMARY KEY (fyid, AccCode)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ItemStale (
    fyid            INTEGER NOT NULL,
    ItemCode        TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (fyid, ItemCode)
) WITHOUT ROWID;
-- The stock-movement filters a year's running quantities are kept under, one row each: the
-- first set at the year's first login, each other by the first store under it. The lines
-- written since follow every one of them, so going back to a filter rewrites only what
-- changed meanwhile.
CREATE TABLE IF NOT EXISTS ItemRunningFilter (
    SetId           INTEGER PRIMARY KEY AUTOINCREMENT,
    fyid            INTEGER NOT NULL,
    InvMove         TEXT NOT NULL,
    Kinds           TEXT            -- ',11,22,' the kinds the filter counts; NULL: every kind
);
CREATE UNIQUE INDEX IF NOT EXISTS ItemRunningFilter_Kinds ON ItemRunningFilter (fyid, IFNULL(Kinds, '*'));
CREATE TABLE IF NOT EXISTS ItemFilterStale (
    SetId           INTEGER NOT NULL,
    ItemCode        TEXT NOT NULL COLLATE NOCASE,
    PRIMARY KEY (SetId, ItemCode)
) WITHOUT ROWID;
-- The running quantity of each counted stock line under each filter of its year: the item's
-- in less out over all locations, up to and including the line, by date and then FlowId. A
-- narrow table beside StockFlow keyed by numbers alone, so that a new filter writes a few
-- bytes a line and a reader finds a line's quantity at the cost of reading its own column.
CREATE TABLE IF NOT EXISTS StockRunning (
    SetId           INTEGER NOT NULL,
    FlowId          INTEGER NOT NULL,
    Running         REAL NOT NULL,
    PRIMARY KEY (SetId, FlowId)
) WITHOUT ROWID;
-- The last counted line of each account (item) of a year that is not stale, and the running
-- balance through it. A line written after it carries the balance on as it is written, so a
-- year written in date order keeps its stored balances right without a store. An account that
-- is neither stale nor here has no counted line in the year.
CREATE TABLE IF NOT EXISTS AccRunning (
    fyid            INTEGER NOT NULL,
    AccCode         INTEGER NOT NULL,
    TranDate        TEXT,
    TranNo          INTEGER NOT NULL,
    Serial          INTEGER NOT NULL,
    Running         INTEGER NOT NULL,
    PRIMARY KEY (fyid, AccCode)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ItemRunning (
    SetId           INTEGER NOT NULL, -- the filter (ItemRunningFilter) and with it the year
    ItemCode        TEXT NOT NULL COLLATE NOCASE,
    TranDate        TEXT,
    FlowId          INTEGER NOT NULL,
    Running         REAL NOT NULL,
    PRIMARY KEY (SetId, ItemCode)
) WITHOUT ROWID;
-- The largest and smallest stored running quantity (StockRunning) of each item's counted lines
-- under each filter, by month ('~' undated) and the unit the lines were saved with ('' none), for
-- the items not stale under it: what a bin card of many items prints in its balance and unit
-- columns, told before its first page from a few rows an item instead of its lines. Written by
-- the store with the quantities, and by a line that carries its item's quantity on.
CREATE TABLE IF NOT EXISTS ItemRunningMonth (
    SetId           INTEGER NOT NULL,
    ItemCode        TEXT NOT NULL COLLATE NOCASE,
    Month           TEXT NOT NULL,
    Unit            TEXT NOT NULL,
    Most            REAL NOT NULL,
    Least           REAL NOT NULL,
    PRIMARY KEY (SetId, ItemCode, Month, Unit)
) WITHOUT ROWID;
-- Holds a row only inside a running-balance store's own transaction: what the store writes is
-- right, so its writes of stored balances name nothing stale (a changed amount always does).
CREATE TABLE IF NOT EXISTS RunningStore (
    Busy            INTEGER PRIMARY KEY
);

-- A counted line (an amount, on a dated document not cancelled) written without a stored
-- balance of its own that comes after its account's last one carries the running balance on;
-- any other counted line makes the account stale.
CREATE TRIGGER IF NOT EXISTS SubTransactions_StaleIn AFTER INSERT ON SubTransactions
WHEN new.Debit <> 0 OR new.Credit <> 0
BEGIN
    INSERT OR IGNORE INTO AccStale (fyid, AccCode)
    SELECT t.fyid, new.AccCode FROM Transactions t
    LEFT JOIN AccRunning r ON r.fyid = t.fyid AND r.AccCode = new.AccCode
    WHERE t.TranNo = new.TranNo AND t.Cancel = 0
        AND (new.Balance IS NOT NULL OR t.TranDate IS NULL OR (r.TranDate IS NOT NULL
             AND (t.TranDate, new.TranNo, new.Serial) <= (r.TranDate, r.TranNo, r.Serial)));
    INSERT INTO AccRunning (fyid, AccCode, TranDate, TranNo, Serial, Running)
    SELECT t.fyid, new.AccCode, t.TranDate, new.TranNo, new.Serial, IFNULL(new.Debit, 0) - IFNULL(new.Credit, 0)
    FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0 AND t.TranDate IS NOT NULL
        AND NOT EXISTS (SELECT 1 FROM AccStale WHERE fyid = t.fyid AND AccCode = new.AccCode)
    ON CONFLICT (fyid, AccCode) DO UPDATE SET TranDate = excluded.TranDate, TranNo = excluded.TranNo,
        Serial = excluded.Serial, Running = Running + excluded.Running;
    UPDATE SubTransactions SET Balance = ABS(r.Running),
        Status = CASE WHEN r.Running < 0 THEN 'Credit' ELSE 'Debit' END
    FROM AccRunning r WHERE SubTransactions.Serial = new.Serial AND r.AccCode = new.AccCode
        AND r.Serial = new.Serial AND r.fyid = (SELECT fyid FROM Transactions WHERE TranNo = new.TranNo);
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_StaleOut AFTER DELETE ON SubTransactions
BEGIN
    INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT fyid, old.AccCode FROM Transactions WHERE TranNo = old.TranNo;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_StaleChange
AFTER UPDATE OF TranNo, AccCode, Debit, Credit ON SubTransactions
BEGIN
    INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT fyid, old.AccCode FROM Transactions WHERE TranNo = old.TranNo;
    INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT fyid, new.AccCode FROM Transactions WHERE TranNo = new.TranNo;
END;
-- A stored balance written by anything but a store, or the carrying on above, makes it stale.
CREATE TRIGGER IF NOT EXISTS SubTransactions_StaleStored
AFTER UPDATE OF Balance, Status ON SubTransactions
WHEN NOT EXISTS (SELECT 1 FROM RunningStore)
    AND NOT EXISTS (SELECT 1 FROM AccRunning r WHERE r.AccCode = new.AccCode AND r.Serial = new.Serial
        AND r.fyid = (SELECT fyid FROM Transactions WHERE TranNo = new.TranNo)
        AND new.Balance IS ABS(r.Running) AND new.Status IS CASE WHEN r.Running < 0 THEN 'Credit' ELSE 'Debit' END)
BEGIN
    INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT fyid, new.AccCode FROM Transactions WHERE TranNo = new.TranNo;
END;
-- The same for items, under each stock-movement filter of the line's year that counts its
-- kind; a year whose quantities were never stored under a filter is written whole by its
-- first store under it.
CREATE TRIGGER IF NOT EXISTS StockFlow_StaleIn AFTER INSERT ON StockFlow
BEGIN
    INSERT OR IGNORE INTO ItemFilterStale (SetId, ItemCode)
    SELECT k.SetId, new.ItemCode FROM Transactions t JOIN ItemRunningFilter k ON k.fyid = t.fyid
    LEFT JOIN ItemRunning r ON r.SetId = k.SetId AND r.ItemCode = new.ItemCode
    WHERE t.TranNo = new.TranNo AND t.Cancel = 0
        AND (k.Kinds IS NULL OR instr(k.Kinds, ',' || t.TranType || ',') > 0)
        AND (t.TranDate IS NULL OR (r.TranDate IS NOT NULL AND (t.TranDate, new.FlowId) <= (r.TranDate, r.FlowId)))
        AND NOT EXISTS (SELECT 1 FROM ItemStale WHERE fyid = t.fyid AND ItemCode = new.ItemCode);
    INSERT INTO ItemRunning (SetId, ItemCode, TranDate, FlowId, Running)
    SELECT k.SetId, new.ItemCode, t.TranDate, new.FlowId, IFNULL(new.StockIn, 0) - IFNULL(new.StockOut, 0)
    FROM Transactions t JOIN ItemRunningFilter k ON k.fyid = t.fyid
    WHERE t.TranNo = new.TranNo AND t.Cancel = 0 AND t.TranDate IS NOT NULL
        AND (k.Kinds IS NULL OR instr(k.Kinds, ',' || t.TranType || ',') > 0)
        AND NOT EXISTS (SELECT 1 FROM ItemStale WHERE fyid = t.fyid AND ItemCode = new.ItemCode)
        AND NOT EXISTS (SELECT 1 FROM ItemFilterStale WHERE SetId = k.SetId AND ItemCode = new.ItemCode)
    ON CONFLICT (SetId, ItemCode) DO UPDATE SET TranDate = excluded.TranDate, FlowId = excluded.FlowId,
        Running = Running + excluded.Running;
    INSERT OR REPLACE INTO StockRunning (SetId, FlowId, Running)
    SELECT r.SetId, r.FlowId, r.Running FROM Transactions t JOIN ItemRunningFilter k ON k.fyid = t.fyid
    JOIN ItemRunning r ON r.SetId = k.SetId AND r.ItemCode = new.ItemCode
    WHERE t.TranNo = new.TranNo AND r.FlowId = new.FlowId;
    INSERT INTO ItemRunningMonth (SetId, ItemCode, Month, Unit, Most, Least)
    SELECT r.SetId, new.ItemCode, substr(t.TranDate, 1, 7), IFNULL(new.Unit, ''), r.Running, r.Running
    FROM Transactions t JOIN ItemRunningFilter k ON k.fyid = t.fyid
    JOIN ItemRunning r ON r.SetId = k.SetId AND r.ItemCode = new.ItemCode
    WHERE t.TranNo = new.TranNo AND r.FlowId = new.FlowId
    ON CONFLICT (SetId, ItemCode, Month, Unit) DO UPDATE SET Most = MAX(Most, excluded.Most),
        Least = MIN(Least, excluded.Least);
END;
CREATE TRIGGER IF NOT EXISTS StockFlow_StaleOut AFTER DELETE ON StockFlow
BEGIN
    INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT fyid, old.ItemCode FROM Transactions WHERE TranNo = old.TranNo;
    DELETE FROM StockRunning WHERE SetId IN (SELECT SetId FROM ItemRunningFilter) AND FlowId = old.FlowId;
END;
-- A stock line that leaves its year (moved to another year's document, or with its document)
-- loses its stored quantities there at once: a store finds the lines that no longer count in
-- its year by their present item, and the line may have changed item since it left. A line's
-- unit changed makes its item stale too, for the units kept by month (ItemRunningMonth).
CREATE TRIGGER IF NOT EXISTS StockFlow_StaleChange
AFTER UPDATE OF TranNo, ItemCode, StockIn, StockOut, Unit ON StockFlow
BEGIN
    INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT fyid, old.ItemCode FROM Transactions WHERE TranNo = old.TranNo;
    INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT fyid, new.ItemCode FROM Transactions WHERE TranNo = new.TranNo;
    DELETE FROM StockRunning WHERE FlowId = old.FlowId AND SetId IN (SELECT k.SetId FROM Transactions t
        JOIN ItemRunningFilter k ON k.fyid = t.fyid WHERE t.TranNo = old.TranNo
        AND t.fyid IS NOT (SELECT fyid FROM Transactions WHERE TranNo = new.TranNo));
END;
CREATE TRIGGER IF NOT EXISTS Transactions_StaleOut BEFORE DELETE ON Transactions
BEGIN
    INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT old.fyid, AccCode FROM SubTransactions WHERE TranNo = old.TranNo;
    INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT old.fyid, ItemCode FROM StockFlow WHERE TranNo = old.TranNo;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_StaleMove AFTER UPDATE OF TranDate, fyid, Cancel, TranType ON Transactions
WHEN old.TranDate IS NOT new.TranDate OR old.fyid IS NOT new.fyid OR old.Cancel IS NOT new.Cancel
    OR old.TranType IS NOT new.TranType
BEGIN
    INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT old.fyid, AccCode FROM SubTransactions WHERE TranNo = old.TranNo;
    INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT new.fyid, AccCode FROM SubTransactions WHERE TranNo = new.TranNo;
    INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT old.fyid, ItemCode FROM StockFlow WHERE TranNo = old.TranNo;
    INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT new.fyid, ItemCode FROM StockFlow WHERE TranNo = new.TranNo;
    DELETE FROM StockRunning WHERE old.fyid IS NOT new.fyid
        AND SetId IN (SELECT SetId FROM ItemRunningFilter WHERE fyid = old.fyid)
        AND FlowId IN (SELECT FlowId FROM StockFlow WHERE TranNo = new.TranNo);
END;

-- The description that prints widest of each account's ledger lines that print (with an amount,
-- of a document not cancelled) by year and month ('~' undated), and how many of those lines
-- hold it: a long ledger is sized to these before its first page instead of reading every
-- line's. Widest by text::printedWidthEstimate (Width; printed_width, the program's own SQL
-- function, which a connection without it cannot compile), then by the text; Holders counts the
-- lines holding that text. A line written wider takes its place; when the last line holding it
-- goes (Holders 0) the text stays, no narrower than any line left, and readers take that month's
-- lines instead until appdb::reckonWidestDescriptions reckons it again from them.
CREATE TABLE IF NOT EXISTS AccWidestDesc (
    fyid            INTEGER NOT NULL,
    AccCode         INTEGER NOT NULL,
    Month           TEXT NOT NULL,
    Width           INTEGER NOT NULL,
    "Desc"          TEXT NOT NULL,
    Holders         INTEGER NOT NULL,
    PRIMARY KEY (fyid, AccCode, Month)
) WITHOUT ROWID;
-- A printed line's description taken in: a row written here is kept nowhere, only weighed
-- against its month's.
CREATE VIEW IF NOT EXISTS AccWidestIn AS
    SELECT fyid, AccCode, Month, "Desc" FROM AccWidestDesc WHERE 0;
CREATE TRIGGER IF NOT EXISTS AccWidestIn_Weigh INSTEAD OF INSERT ON AccWidestIn
BEGIN
    -- The text its month holds already is one more holder, and a text that cannot be as wide
    -- as the month's (no character is weighed above 85, and none takes less than a byte: the
    -- bytes count every character, a NUL and what follows it too, as printed_width weighs
    -- them, where LENGTH stops at a NUL) leaves it as it is: neither is weighed,
    -- so that a document's many lines of one text cost their save little. The weighing is a
    -- call of the program's code, not SQL of its own: each statement that writes a ledger line
    -- compiles this trigger into itself, and a long expression would cost every such statement.
    UPDATE AccWidestDesc SET Holders = Holders + 1
    WHERE fyid = new.fyid AND AccCode = new.AccCode AND Month = new.Month AND "Desc" = new."Desc";
    INSERT INTO AccWidestDesc (fyid, AccCode, Month, Width, "Desc", Holders)
    SELECT new.fyid, new.AccCode, new.Month, printed_width(new."Desc"), new."Desc", 1
    WHERE NOT EXISTS (SELECT 1 FROM AccWidestDesc k WHERE k.fyid = new.fyid AND k.AccCode = new.AccCode
        AND k.Month = new.Month AND (k."Desc" = new."Desc" OR k.Width > 85 * LENGTH(CAST(new."Desc" AS BLOB))))
    ON CONFLICT DO UPDATE SET
        Holders = CASE WHEN "Desc" = excluded."Desc" THEN Holders + 1
                       WHEN (excluded.Width, excluded."Desc") > (Width, "Desc") THEN 1 ELSE Holders END,
        Width = CASE WHEN (excluded.Width, excluded."Desc") > (Width, "Desc") THEN excluded.Width ELSE Width END,
        "Desc" = CASE WHEN (excluded.Width, excluded."Desc") > (Width, "Desc") THEN excluded."Desc" ELSE "Desc" END;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_WidestIn AFTER INSERT ON SubTransactions
WHEN (new.Debit <> 0 OR new.Credit <> 0) AND new."Desc" IS NOT NULL
BEGIN
    INSERT INTO AccWidestIn (fyid, AccCode, Month, "Desc")
    SELECT t.fyid, new.AccCode, IFNULL(substr(t.TranDate, 1, 7), '~'), new."Desc"
    FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0;
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_WidestOut AFTER DELETE ON SubTransactions
WHEN (old.Debit <> 0 OR old.Credit <> 0) AND old."Desc" IS NOT NULL
BEGIN
    UPDATE AccWidestDesc SET Holders = Holders - 1
    FROM (SELECT fyid, IFNULL(substr(TranDate, 1, 7), '~') AS Month FROM Transactions
          WHERE TranNo = old.TranNo AND Cancel = 0) AS t
    WHERE AccWidestDesc.fyid = t.fyid AND AccWidestDesc.AccCode = old.AccCode AND AccWidestDesc.Month = t.Month
        AND AccWidestDesc."Desc" = old."Desc";
END;
CREATE TRIGGER IF NOT EXISTS SubTransactions_WidestChange AFTER UPDATE OF TranNo, AccCode, Debit, Credit, "Desc" ON SubTransactions
WHEN (old.TranNo, old.AccCode, old."Desc", IFNULL(old.Debit, 0) <> 0 OR IFNULL(old.Credit, 0) <> 0)
    IS NOT (new.TranNo, new.AccCode, new."Desc", IFNULL(new.Debit, 0) <> 0 OR IFNULL(new.Credit, 0) <> 0)
BEGIN
    UPDATE AccWidestDesc SET Holders = Holders - 1
    FROM (SELECT fyid, IFNULL(substr(TranDate, 1, 7), '~') AS Month FROM Transactions
          WHERE TranNo = old.TranNo AND Cancel = 0 AND (old.Debit <> 0 OR old.Credit <> 0)) AS t
    WHERE AccWidestDesc.fyid = t.fyid AND AccWidestDesc.AccCode = old.AccCode AND AccWidestDesc.Month = t.Month
        AND AccWidestDesc."Desc" = old."Desc";
    INSERT INTO AccWidestIn (fyid, AccCode, Month, "Desc")
    SELECT t.fyid, new.AccCode, IFNULL(substr(t.TranDate, 1, 7), '~'), new."Desc"
    FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0 AND (new.Debit <> 0 OR new.Credit <> 0)
        AND new."Desc" IS NOT NULL;
END;
-- A document's lines leave the months when it goes, is cancelled, or moves to another month or
-- year, and come into its new month when it is restored or moved; its lines deleted with it
-- find no document.
CREATE TRIGGER IF NOT EXISTS Transactions_WidestOut BEFORE DELETE ON Transactions
WHEN old.Cancel = 0
BEGIN
    UPDATE AccWidestDesc SET Holders = Holders - s.N
    FROM (SELECT AccCode, "Desc", COUNT(*) AS N FROM SubTransactions
          WHERE TranNo = old.TranNo AND (Debit <> 0 OR Credit <> 0) AND "Desc" IS NOT NULL GROUP BY AccCode, "Desc") AS s
    WHERE AccWidestDesc.fyid = old.fyid AND AccWidestDesc.AccCode = s.AccCode
        AND AccWidestDesc.Month = IFNULL(substr(old.TranDate, 1, 7), '~') AND AccWidestDesc."Desc" = s."Desc";
END;
CREATE TRIGGER IF NOT EXISTS Transactions_WidestMove AFTER UPDATE OF TranDate, fyid, Cancel ON Transactions
WHEN (old.fyid, IFNULL(substr(old.TranDate, 1, 7), '~'), old.Cancel = 0)
    IS NOT (new.fyid, IFNULL(substr(new.TranDate, 1, 7), '~'), new.Cancel = 0)
BEGIN
    UPDATE AccWidestDesc SET Holders = Holders - s.N
    FROM (SELECT AccCode, "Desc", COUNT(*) AS N FROM SubTransactions
          WHERE TranNo = old.TranNo AND old.Cancel = 0 AND (Debit <> 0 OR Credit <> 0) AND "Desc" IS NOT NULL
          GROUP BY AccCode, "Desc") AS s
    WHERE AccWidestDesc.fyid = old.fyid AND AccWidestDesc.AccCode = s.AccCode
        AND AccWidestDesc.Month = IFNULL(substr(old.TranDate, 1, 7), '~') AND AccWidestDesc."Desc" = s."Desc";
    INSERT INTO AccWidestIn (fyid, AccCode, Month, "Desc")
    SELECT new.fyid, AccCode, IFNULL(substr(new.TranDate, 1, 7), '~'), "Desc" FROM SubTransactions
    WHERE TranNo = new.TranNo AND new.Cancel = 0 AND (Debit <> 0 OR Credit <> 0) AND "Desc" IS NOT NULL;
END;

-- The sums of each account, and of each item and kind of document over every location, through
-- the end of each month of a year, so that a balance at a month's end reads one row an account
-- or item and kind instead of every month's up to it. The months are the year's own and the
-- month before its first, which holds what is dated before the year starts: a line counts in
-- every month from its own on (a line of a month before them in all of them), a line dated after
-- the year's last month or without a date in none. Kept from AccMonths and ItemTotals, whatever
-- changed them; a row whose lines all went is removed. A year whose dates change is summed again.
CREATE VIEW IF NOT EXISTS FinancialYearMonths AS
    SELECT y.FYID AS fyid, strftime('%Y-%m', y.FinancialYearStart, 'start of month', (m.key - 1) || ' months') AS Month
    FROM FinancialYear y, json_each('[' || substr(replace(hex(zeroblob(
        CAST(substr(y.FinancialYearEnd, 1, 4) AS INTEGER) * 12 + CAST(substr(y.FinancialYearEnd, 6, 2) AS INTEGER)
        - CAST(substr(y.FinancialYearStart, 1, 4) AS INTEGER) * 12 - CAST(substr(y.FinancialYearStart, 6, 2) AS INTEGER)
        + 2)), '00', ',0'), 2) || ']') AS m
    WHERE strftime('%Y-%m', y.FinancialYearStart, 'start of month', (m.key - 1) || ' months') IS NOT NULL;
CREATE TABLE IF NOT EXISTS YearMonths (
    fyid            INTEGER NOT NULL,
    Month           TEXT NOT NULL,
    PRIMARY KEY (fyid, Month)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS AccToMonth (
    fyid            INTEGER NOT NULL,
    Month           TEXT NOT NULL,
    AccCode         INTEGER NOT NULL,
    Debit           INTEGER NOT NULL DEFAULT 0,
    Credit          INTEGER NOT NULL DEFAULT 0,
    Lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (fyid, Month, AccCode)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ItemToMonth (
    fyid            INTEGER NOT NULL,
    Month           TEXT NOT NULL,
    ItemCode        TEXT NOT NULL COLLATE NOCASE,
    TranType        INTEGER NOT NULL,
    QtyIn           INTEGER NOT NULL DEFAULT 0, -- millionths of a piece
    QtyOut          INTEGER NOT NULL DEFAULT 0, -- millionths of a piece
    ValueIn         INTEGER NOT NULL DEFAULT 0, -- ItemValue of lines with a StockIn
    LinesIn         INTEGER NOT NULL DEFAULT 0, -- lines with a StockIn
    Lines           INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (fyid, Month, ItemCode, TranType)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS AccToMonth_Empty AFTER UPDATE OF Lines ON AccToMonth WHEN new.Lines = 0
BEGIN
    DELETE FROM AccToMonth WHERE fyid = new.fyid AND Month = new.Month AND AccCode = new.AccCode;
END;
CREATE TRIGGER IF NOT EXISTS ItemToMonth_Empty AFTER UPDATE OF Lines ON ItemToMonth WHEN new.Lines = 0
BEGIN
    DELETE FROM ItemToMonth WHERE fyid = new.fyid AND Month = new.Month AND ItemCode = new.ItemCode
        AND TranType = new.TranType;
END;
-- A change of a month's sums written here: every month of its year from it on changes by as
-- much; nothing is kept in the view itself.
CREATE VIEW IF NOT EXISTS AccToMonthIn AS
    SELECT fyid, Month, AccCode, Debit, Credit, Lines FROM AccToMonth WHERE 0;
CREATE TRIGGER IF NOT EXISTS AccToMonthIn_Add INSTEAD OF INSERT ON AccToMonthIn
BEGIN
    INSERT INTO AccToMonth (fyid, Month, AccCode, Debit, Credit, Lines)
    SELECT y.fyid, y.Month, new.AccCode, new.Debit, new.Credit, new.Lines FROM YearMonths y
    WHERE y.fyid = new.fyid AND y.Month >= new.Month
    ON CONFLICT DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit,
        Lines = Lines + excluded.Lines;
END;
CREATE VIEW IF NOT EXISTS ItemToMonthIn AS
    SELECT fyid, Month, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, Lines FROM ItemToMonth WHERE 0;
CREATE TRIGGER IF NOT EXISTS ItemToMonthIn_Add INSTEAD OF INSERT ON ItemToMonthIn
BEGIN
    INSERT INTO ItemToMonth (fyid, Month, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, Lines)
    SELECT y.fyid, y.Month, new.ItemCode, new.TranType, new.QtyIn, new.QtyOut, new.ValueIn, new.LinesIn, new.Lines
    FROM YearMonths y WHERE y.fyid = new.fyid AND y.Month >= new.Month
    ON CONFLICT DO UPDATE SET QtyIn = QtyIn + excluded.QtyIn, QtyOut = QtyOut + excluded.QtyOut,
        ValueIn = ValueIn + excluded.ValueIn, LinesIn = LinesIn + excluded.LinesIn, Lines = Lines + excluded.Lines;
END;
-- A year named here has its months, and its sums through them from the months' totals, made
-- again: whenever the year is written, and by a refill of the kept totals.
CREATE VIEW IF NOT EXISTS YearMonthsRemade AS SELECT fyid FROM YearMonths WHERE 0;
CREATE TRIGGER IF NOT EXISTS YearMonthsRemade_Make INSTEAD OF INSERT ON YearMonthsRemade
BEGIN
    DELETE FROM YearMonths WHERE fyid = new.fyid;
    DELETE FROM AccToMonth WHERE fyid = new.fyid;
    DELETE FROM ItemToMonth WHERE fyid = new.fyid;
    INSERT INTO YearMonths (fyid, Month) SELECT fyid, Month FROM FinancialYearMonths WHERE fyid = new.fyid;
    INSERT INTO AccToMonth (fyid, Month, AccCode, Debit, Credit, Lines)
    SELECT y.fyid, y.Month, a.AccCode, SUM(a.Debit), SUM(a.Credit), SUM(a.Lines)
    FROM YearMonths y JOIN AccMonths a ON a.fyid = y.fyid AND a.Month <= y.Month
    WHERE y.fyid = new.fyid GROUP BY y.Month, a.AccCode;
    INSERT INTO ItemToMonth (fyid, Month, ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn, Lines)
    SELECT y.fyid, y.Month, t.ItemCode, t.TranType, SUM(t.QtyIn), SUM(t.QtyOut), SUM(t.ValueIn), SUM(t.LinesIn),
           SUM(t.Lines)
    FROM YearMonths y JOIN ItemTotals t ON t.fyid = y.fyid AND t.Month <= y.Month
    WHERE y.fyid = new.fyid GROUP BY y.Month, t.ItemCode, t.TranType;
END;
CREATE TRIGGER IF NOT EXISTS FinancialYear_MonthsIn AFTER INSERT ON FinancialYear
BEGIN
    INSERT INTO YearMonthsRemade (fyid) VALUES (new.FYID);
END;
CREATE TRIGGER IF NOT EXISTS FinancialYear_MonthsChange AFTER UPDATE OF FYID, FinancialYearStart, FinancialYearEnd ON FinancialYear
BEGIN
    INSERT INTO YearMonthsRemade (fyid) VALUES (old.FYID);
    INSERT INTO YearMonthsRemade (fyid) SELECT new.FYID WHERE new.FYID IS NOT old.FYID;
END;
CREATE TRIGGER IF NOT EXISTS FinancialYear_MonthsOut AFTER DELETE ON FinancialYear
BEGIN
    INSERT INTO YearMonthsRemade (fyid) VALUES (old.FYID);
END;
-- A month's sums changed. Only statements that change a month's sums, or its key, compile these.
CREATE TRIGGER IF NOT EXISTS AccToMonth_In AFTER INSERT ON AccMonths
BEGIN
    INSERT INTO AccToMonthIn VALUES (new.fyid, new.Month, new.AccCode, new.Debit, new.Credit, new.Lines);
END;
CREATE TRIGGER IF NOT EXISTS AccToMonth_Out AFTER DELETE ON AccMonths
WHEN old.Debit <> 0 OR old.Credit <> 0 OR old.Lines <> 0
BEGIN
    INSERT INTO AccToMonthIn VALUES (old.fyid, old.Month, old.AccCode, -old.Debit, -old.Credit, -old.Lines);
END;
CREATE TRIGGER IF NOT EXISTS AccToMonth_Change AFTER UPDATE OF Debit, Credit, Lines ON AccMonths
WHEN (old.fyid, old.AccCode, old.Month) IS (new.fyid, new.AccCode, new.Month)
    AND (old.Debit, old.Credit, old.Lines) IS NOT (new.Debit, new.Credit, new.Lines)
BEGIN
    INSERT INTO AccToMonthIn
    VALUES (new.fyid, new.Month, new.AccCode, new.Debit - old.Debit, new.Credit - old.Credit, new.Lines - old.Lines);
END;
CREATE TRIGGER IF NOT EXISTS AccToMonth_Move AFTER UPDATE OF fyid, AccCode, Month ON AccMonths
WHEN (old.fyid, old.AccCode, old.Month) IS NOT (new.fyid, new.AccCode, new.Month)
BEGIN
    INSERT INTO AccToMonthIn VALUES (old.fyid, old.Month, old.AccCode, -old.Debit, -old.Credit, -old.Lines);
    INSERT INTO AccToMonthIn VALUES (new.fyid, new.Month, new.AccCode, new.Debit, new.Credit, new.Lines);
END;
CREATE TRIGGER IF NOT EXISTS ItemToMonth_In AFTER INSERT ON ItemTotals
BEGIN
    INSERT INTO ItemToMonthIn
    VALUES (new.fyid, new.Month, new.ItemCode, new.TranType, new.QtyIn, new.QtyOut, new.ValueIn, new.LinesIn, new.Lines);
END;
CREATE TRIGGER IF NOT EXISTS ItemToMonth_Out AFTER DELETE ON ItemTotals
WHEN old.QtyIn <> 0 OR old.QtyOut <> 0 OR old.ValueIn <> 0 OR old.LinesIn <> 0 OR old.Lines <> 0
BEGIN
    INSERT INTO ItemToMonthIn
    VALUES (old.fyid, old.Month, old.ItemCode, old.TranType, -old.QtyIn, -old.QtyOut, -old.ValueIn, -old.LinesIn,
            -old.Lines);
END;
CREATE TRIGGER IF NOT EXISTS ItemToMonth_Change AFTER UPDATE OF QtyIn, QtyOut, ValueIn, LinesIn, Lines ON ItemTotals
WHEN (old.fyid, old.ItemCode, old.Month, old.TranType) IS (new.fyid, new.ItemCode, new.Month, new.TranType)
    AND (old.QtyIn, old.QtyOut, old.ValueIn, old.LinesIn, old.Lines)
        IS NOT (new.QtyIn, new.QtyOut, new.ValueIn, new.LinesIn, new.Lines)
BEGIN
    INSERT INTO ItemToMonthIn
    VALUES (new.fyid, new.Month, new.ItemCode, new.TranType, new.QtyIn - old.QtyIn, new.QtyOut - old.QtyOut,
            new.ValueIn - old.ValueIn, new.LinesIn - old.LinesIn, new.Lines - old.Lines);
END;
CREATE TRIGGER IF NOT EXISTS ItemToMonth_Move AFTER UPDATE OF fyid, ItemCode, Month, TranType ON ItemTotals
WHEN (old.fyid, old.ItemCode, old.Month, old.TranType) IS NOT (new.fyid, new.ItemCode, new.Month, new.TranType)
BEGIN
    INSERT INTO ItemToMonthIn
    VALUES (old.fyid, old.Month, old.ItemCode, old.TranType, -old.QtyIn, -old.QtyOut, -old.ValueIn, -old.LinesIn,
            -old.Lines);
    INSERT INTO ItemToMonthIn
    VALUES (new.fyid, new.Month, new.ItemCode, new.TranType, new.QtyIn, new.QtyOut, new.ValueIn, new.LinesIn, new.Lines);
END;

-- Each invoice's sums, and each bill's: one row per invoice as the aging groups it (serial,
-- date, party and year; a bill also by the vendor's invoice number) summing the aging rows of
-- documents that exist and are not cancelled, with how many of those rows open it (kinds 11,
-- 31, 32; bills 11, 21, 22), the first of them (its TranNo * 256 + kind) and that one's due
-- date. A party's pending list and the aging read the open ones (a balance above 0, opened by
-- some row) from the indexes below, not every row of the year. Kept as AccTotals is: a
-- document's delete takes its rows out before the cascade removes them; a row whose last aging
-- row went is removed. An invoice named here has its opening rows counted again.
CREATE TABLE IF NOT EXISTS AgingDrSums (
    FYID            INTEGER NOT NULL,
    PartyCode       INTEGER NOT NULL,
    DocNo           INTEGER NOT NULL,
    TranDate        TEXT,
    TrAmount        INTEGER NOT NULL DEFAULT 0,
    "Return"        INTEGER NOT NULL DEFAULT 0,
    Payment         INTEGER NOT NULL DEFAULT 0,
    WHTax           INTEGER NOT NULL DEFAULT 0,
    AdvAdj          INTEGER NOT NULL DEFAULT 0,
    Discount        INTEGER NOT NULL DEFAULT 0,
    TotPayment      INTEGER NOT NULL DEFAULT 0,
    Lines           INTEGER NOT NULL DEFAULT 0,
    Origins         INTEGER NOT NULL DEFAULT 0,
    First           INTEGER,
    DueDate         TEXT
);
CREATE INDEX IF NOT EXISTS AgingDrSums_Invoice ON AgingDrSums (PartyCode, DocNo, TranDate, FYID);
CREATE INDEX IF NOT EXISTS AgingDrSums_Party ON AgingDrSums (FYID, PartyCode, TranDate, DocNo, TrAmount, "Return", Payment, WHTax,
    AdvAdj, Discount, TotPayment, Origins, First) WHERE Origins > 0 AND TrAmount > TotPayment;
CREATE INDEX IF NOT EXISTS AgingDrSums_Open ON AgingDrSums (FYID, TranDate, DocNo, PartyCode, DueDate, TrAmount, TotPayment, Origins)
    WHERE Origins > 0 AND TrAmount > TotPayment;
CREATE TRIGGER IF NOT EXISTS AgingDrSums_Empty AFTER UPDATE OF Lines ON AgingDrSums WHEN new.Lines = 0
BEGIN
    DELETE FROM AgingDrSums WHERE rowid = new.rowid;
END;
CREATE VIEW IF NOT EXISTS AgingDrSumsOrigins AS SELECT FYID, PartyCode, DocNo, TranDate FROM AgingDrSums WHERE 0;
CREATE TRIGGER IF NOT EXISTS AgingDrSumsOrigins_Count INSTEAD OF INSERT ON AgingDrSumsOrigins
BEGIN
    UPDATE AgingDrSums SET Origins = o.N, First = o.F, DueDate = (SELECT DueDate FROM Transactions WHERE TranNo = o.F / 256)
    FROM (SELECT COUNT(*) AS N, MIN(a.TranNo * 256 + a.TranType) AS F FROM AgingDr a JOIN Transactions t ON t.TranNo = a.TranNo
          WHERE a.PartyCode = new.PartyCode AND a.DocNo = new.DocNo AND a.TranDate IS new.TranDate
              AND a.FYID = new.FYID AND a.TranType IN (11, 31, 32) AND t.Cancel = 0) AS o
    WHERE AgingDrSums.FYID = new.FYID AND AgingDrSums.PartyCode = new.PartyCode AND AgingDrSums.DocNo = new.DocNo AND AgingDrSums.TranDate IS new.TranDate;
END;
CREATE TRIGGER IF NOT EXISTS AgingDr_SumsIn AFTER INSERT ON AgingDr
BEGIN
    INSERT INTO AgingDrSums (FYID, PartyCode, DocNo, TranDate) SELECT new.FYID, new.PartyCode, new.DocNo, new.TranDate
    WHERE EXISTS (SELECT 1 FROM Transactions WHERE TranNo = new.TranNo AND Cancel = 0) AND NOT EXISTS (SELECT 1 FROM AgingDrSums WHERE AgingDrSums.FYID = new.FYID AND AgingDrSums.PartyCode = new.PartyCode AND AgingDrSums.DocNo = new.DocNo AND AgingDrSums.TranDate IS new.TranDate);
    UPDATE AgingDrSums SET TrAmount = TrAmount + new.TrAmount, "Return" = "Return" + new."Return", Payment = Payment + new.Payment, WHTax = WHTax + new.WHTax, AdvAdj = AdvAdj + new.AdvAdj, Discount = Discount + new.Discount, TotPayment = TotPayment + new.TotPayment, Lines = Lines + 1
    WHERE AgingDrSums.FYID = new.FYID AND AgingDrSums.PartyCode = new.PartyCode AND AgingDrSums.DocNo = new.DocNo AND AgingDrSums.TranDate IS new.TranDate AND EXISTS (SELECT 1 FROM Transactions WHERE TranNo = new.TranNo AND Cancel = 0);
    INSERT INTO AgingDrSumsOrigins SELECT new.FYID, new.PartyCode, new.DocNo, new.TranDate WHERE new.TranType IN (11, 31, 32);
END;
CREATE TRIGGER IF NOT EXISTS AgingDr_SumsOut AFTER DELETE ON AgingDr
BEGIN
    UPDATE AgingDrSums SET TrAmount = TrAmount - old.TrAmount, "Return" = "Return" - old."Return", Payment = Payment - old.Payment, WHTax = WHTax - old.WHTax, AdvAdj = AdvAdj - old.AdvAdj, Discount = Discount - old.Discount, TotPayment = TotPayment - old.TotPayment, Lines = Lines - 1
    WHERE AgingDrSums.FYID = old.FYID AND AgingDrSums.PartyCode = old.PartyCode AND AgingDrSums.DocNo = old.DocNo AND AgingDrSums.TranDate IS old.TranDate AND EXISTS (SELECT 1 FROM Transactions WHERE TranNo = old.TranNo AND Cancel = 0);
    INSERT INTO AgingDrSumsOrigins SELECT old.FYID, old.PartyCode, old.DocNo, old.TranDate WHERE old.TranType IN (11, 31, 32);
END;
CREATE TRIGGER IF NOT EXISTS AgingDr_SumsChange AFTER UPDATE OF TranNo, FYID, PartyCode, DocNo, TranDate, TranType, TrAmount, "Return", Payment, WHTax, AdvAdj, Discount, TotPayment ON AgingDr
BEGIN
    UPDATE AgingDrSums SET TrAmount = TrAmount - old.TrAmount, "Return" = "Return" - old."Return", Payment = Payment - old.Payment, WHTax = WHTax - old.WHTax, AdvAdj = AdvAdj - old.AdvAdj, Discount = Discount - old.Discount, TotPayment = TotPayment - old.TotPayment, Lines = Lines - 1
    WHERE AgingDrSums.FYID = old.FYID AND AgingDrSums.PartyCode = old.PartyCode AND AgingDrSums.DocNo = old.DocNo AND AgingDrSums.TranDate IS old.TranDate AND EXISTS (SELECT 1 FROM Transactions WHERE TranNo = old.TranNo AND Cancel = 0);
    INSERT INTO AgingDrSums (FYID, PartyCode, DocNo, TranDate) SELECT new.FYID, new.PartyCode, new.DocNo, new.TranDate
    WHERE EXISTS (SELECT 1 FROM Transactions WHERE TranNo = new.TranNo AND Cancel = 0) AND NOT EXISTS (SELECT 1 FROM AgingDrSums WHERE AgingDrSums.FYID = new.FYID AND AgingDrSums.PartyCode = new.PartyCode AND AgingDrSums.DocNo = new.DocNo AND AgingDrSums.TranDate IS new.TranDate);
    UPDATE AgingDrSums SET TrAmount = TrAmount + new.TrAmount, "Return" = "Return" + new."Return", Payment = Payment + new.Payment, WHTax = WHTax + new.WHTax, AdvAdj = AdvAdj + new.AdvAdj, Discount = Discount + new.Discount, TotPayment = TotPayment + new.TotPayment, Lines = Lines + 1
    WHERE AgingDrSums.FYID = new.FYID AND AgingDrSums.PartyCode = new.PartyCode AND AgingDrSums.DocNo = new.DocNo AND AgingDrSums.TranDate IS new.TranDate AND EXISTS (SELECT 1 FROM Transactions WHERE TranNo = new.TranNo AND Cancel = 0);
    INSERT INTO AgingDrSumsOrigins SELECT old.FYID, old.PartyCode, old.DocNo, old.TranDate WHERE old.TranType IN (11, 31, 32);
    INSERT INTO AgingDrSumsOrigins SELECT new.FYID, new.PartyCode, new.DocNo, new.TranDate WHERE new.TranType IN (11, 31, 32);
END;
CREATE TRIGGER IF NOT EXISTS Transactions_AgingDrSumsOut BEFORE DELETE ON Transactions WHEN old.Cancel = 0
BEGIN
    UPDATE AgingDrSums SET TrAmount = TrAmount - s.Tr, "Return" = "Return" - s.Ret, Payment = Payment - s.Pay, WHTax = WHTax - s.WH, AdvAdj = AdvAdj - s.Adv, Discount = Discount - s.Disc, TotPayment = TotPayment - s.Paid, Lines = Lines - s.N
    FROM (SELECT FYID, PartyCode, DocNo, TranDate, SUM(TrAmount) AS Tr, SUM("Return") AS Ret, SUM(Payment) AS Pay, SUM(WHTax) AS WH, SUM(AdvAdj) AS Adv, SUM(Discount) AS Disc, SUM(TotPayment) AS Paid, COUNT(*) AS N FROM AgingDr
          WHERE TranNo = old.TranNo GROUP BY FYID, PartyCode, DocNo, TranDate) AS s
    WHERE AgingDrSums.FYID = s.FYID AND AgingDrSums.PartyCode = s.PartyCode AND AgingDrSums.DocNo = s.DocNo AND AgingDrSums.TranDate IS s.TranDate;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_AgingDrSumsMove AFTER UPDATE OF Cancel, DueDate ON Transactions
WHEN (old.Cancel = 0) IS NOT (new.Cancel = 0) OR old.DueDate IS NOT new.DueDate
BEGIN
    UPDATE AgingDrSums SET TrAmount = TrAmount - s.Tr, "Return" = "Return" - s.Ret, Payment = Payment - s.Pay, WHTax = WHTax - s.WH, AdvAdj = AdvAdj - s.Adv, Discount = Discount - s.Disc, TotPayment = TotPayment - s.Paid, Lines = Lines - s.N
    FROM (SELECT FYID, PartyCode, DocNo, TranDate, SUM(TrAmount) AS Tr, SUM("Return") AS Ret, SUM(Payment) AS Pay, SUM(WHTax) AS WH, SUM(AdvAdj) AS Adv, SUM(Discount) AS Disc, SUM(TotPayment) AS Paid, COUNT(*) AS N FROM AgingDr
          WHERE TranNo = old.TranNo AND old.Cancel = 0 AND new.Cancel <> 0 GROUP BY FYID, PartyCode, DocNo, TranDate) AS s
    WHERE AgingDrSums.FYID = s.FYID AND AgingDrSums.PartyCode = s.PartyCode AND AgingDrSums.DocNo = s.DocNo AND AgingDrSums.TranDate IS s.TranDate;
    INSERT INTO AgingDrSums (FYID, PartyCode, DocNo, TranDate) SELECT DISTINCT FYID, PartyCode, DocNo, TranDate FROM AgingDr a
    WHERE a.TranNo = new.TranNo AND old.Cancel <> 0 AND new.Cancel = 0
        AND NOT EXISTS (SELECT 1 FROM AgingDrSums WHERE AgingDrSums.FYID = a.FYID AND AgingDrSums.PartyCode = a.PartyCode AND AgingDrSums.DocNo = a.DocNo AND AgingDrSums.TranDate IS a.TranDate);
    UPDATE AgingDrSums SET TrAmount = TrAmount + s.Tr, "Return" = "Return" + s.Ret, Payment = Payment + s.Pay, WHTax = WHTax + s.WH, AdvAdj = AdvAdj + s.Adv, Discount = Discount + s.Disc, TotPayment = TotPayment + s.Paid, Lines = Lines + s.N
    FROM (SELECT FYID, PartyCode, DocNo, TranDate, SUM(TrAmount) AS Tr, SUM("Return") AS Ret, SUM(Payment) AS Pay, SUM(WHTax) AS WH, SUM(AdvAdj) AS Adv, SUM(Discount) AS Disc, SUM(TotPayment) AS Paid, COUNT(*) AS N FROM AgingDr
          WHERE TranNo = new.TranNo AND old.Cancel <> 0 AND new.Cancel = 0 GROUP BY FYID, PartyCode, DocNo, TranDate) AS s
    WHERE AgingDrSums.FYID = s.FYID AND AgingDrSums.PartyCode = s.PartyCode AND AgingDrSums.DocNo = s.DocNo AND AgingDrSums.TranDate IS s.TranDate;
    INSERT INTO AgingDrSumsOrigins SELECT DISTINCT FYID, PartyCode, DocNo, TranDate FROM AgingDr WHERE TranNo = new.TranNo AND TranType IN (11, 31, 32);
END;
CREATE TABLE IF NOT EXISTS AgingCrSums (
    FYID            INTEGER NOT NULL,
    PartyCode       INTEGER NOT NULL,
    DocNo           INTEGER NOT NULL,
    TranDate        TEXT,
    VendorInvNo     TEXT COLLATE NOCASE,
    TrAmount        INTEGER NOT NULL DEFAULT 0,
    "Return"        INTEGER NOT NULL DEFAULT 0,
    Payment         INTEGER NOT NULL DEFAULT 0,
    WHTax           INTEGER NOT NULL DEFAULT 0,
    AdvAdj          INTEGER NOT NULL DEFAULT 0,
    Discount        INTEGER NOT NULL DEFAULT 0,
    TotPayment      INTEGER NOT NULL DEFAULT 0,
    Lines           INTEGER NOT NULL DEFAULT 0,
    Origins         INTEGER NOT NULL DEFAULT 0,
    First           INTEGER,
    DueDate         TEXT
);
CREATE INDEX IF NOT EXISTS AgingCrSums_Bill ON AgingCrSums (PartyCode, DocNo, TranDate, VendorInvNo, FYID);
CREATE INDEX IF NOT EXISTS AgingCrSums_Party ON AgingCrSums (FYID, PartyCode, TranDate, VendorInvNo, DocNo, TrAmount, "Return", Payment, WHTax,
    AdvAdj, Discount, TotPayment, Origins, First) WHERE Origins > 0 AND TrAmount > TotPayment;
CREATE INDEX IF NOT EXISTS AgingCrSums_Open ON AgingCrSums (FYID, TranDate, VendorInvNo, DocNo, PartyCode, DueDate, TrAmount, TotPayment, Origins)
    WHERE Origins > 0 AND TrAmount > TotPayment;
CREATE TRIGGER IF NOT EXISTS AgingCrSums_Empty AFTER UPDATE OF Lines ON AgingCrSums WHEN new.Lines = 0
BEGIN
    DELETE FROM AgingCrSums WHERE rowid = new.rowid;
END;
CREATE VIEW IF NOT EXISTS AgingCrSumsOrigins AS SELECT FYID, PartyCode, DocNo, TranDate, VendorInvNo FROM AgingCrSums WHERE 0;
CREATE TRIGGER IF NOT EXISTS AgingCrSumsOrigins_Count INSTEAD OF INSERT ON AgingCrSumsOrigins
BEGIN
    UPDATE AgingCrSums SET Origins = o.N, First = o.F, DueDate = (SELECT DueDate FROM Transactions WHERE TranNo = o.F / 256)
    FROM (SELECT COUNT(*) AS N, MIN(a.TranNo * 256 + a.TranType) AS F FROM AgingCr a JOIN Transactions t ON t.TranNo = a.TranNo
          WHERE a.PartyCode = new.PartyCode AND a.DocNo = new.DocNo AND a.TranDate IS new.TranDate AND a.VendorInvNo IS new.VendorInvNo
              AND a.FYID = new.FYID AND a.TranType IN (11, 21, 22) AND t.Cancel = 0) AS o
    WHERE AgingCrSums.FYID = new.FYID AND AgingCrSums.PartyCode = new.PartyCode AND AgingCrSums.DocNo = new.DocNo AND AgingCrSums.TranDate IS new.TranDate AND AgingCrSums.VendorInvNo IS new.VendorInvNo;
END;
CREATE TRIGGER IF NOT EXISTS AgingCr_SumsIn AFTER INSERT ON AgingCr
BEGIN
    INSERT INTO AgingCrSums (FYID, PartyCode, DocNo, TranDate, VendorInvNo) SELECT new.FYID, new.PartyCode, new.DocNo, new.TranDate, new.VendorInvNo
    WHERE EXISTS (SELECT 1 FROM Transactions WHERE TranNo = new.TranNo AND Cancel = 0) AND NOT EXISTS (SELECT 1 FROM AgingCrSums WHERE AgingCrSums.FYID = new.FYID AND AgingCrSums.PartyCode = new.PartyCode AND AgingCrSums.DocNo = new.DocNo AND AgingCrSums.TranDate IS new.TranDate AND AgingCrSums.VendorInvNo IS new.VendorInvNo);
    UPDATE AgingCrSums SET TrAmount = TrAmount + new.TrAmount, "Return" = "Return" + new."Return", Payment = Payment + new.Payment, WHTax = WHTax + new.WHTax, AdvAdj = AdvAdj + new.AdvAdj, Discount = Discount + new.Discount, TotPayment = TotPayment + new.TotPayment, Lines = Lines + 1
    WHERE AgingCrSums.FYID = new.FYID AND AgingCrSums.PartyCode = new.PartyCode AND AgingCrSums.DocNo = new.DocNo AND AgingCrSums.TranDate IS new.TranDate AND AgingCrSums.VendorInvNo IS new.VendorInvNo AND EXISTS (SELECT 1 FROM Transactions WHERE TranNo = new.TranNo AND Cancel = 0);
    INSERT INTO AgingCrSumsOrigins SELECT new.FYID, new.PartyCode, new.DocNo, new.TranDate, new.VendorInvNo WHERE new.TranType IN (11, 21, 22);
END;
CREATE TRIGGER IF NOT EXISTS AgingCr_SumsOut AFTER DELETE ON AgingCr
BEGIN
    UPDATE AgingCrSums SET TrAmount = TrAmount - old.TrAmount, "Return" = "Return" - old."Return", Payment = Payment - old.Payment, WHTax = WHTax - old.WHTax, AdvAdj = AdvAdj - old.AdvAdj, Discount = Discount - old.Discount, TotPayment = TotPayment - old.TotPayment, Lines = Lines - 1
    WHERE AgingCrSums.FYID = old.FYID AND AgingCrSums.PartyCode = old.PartyCode AND AgingCrSums.DocNo = old.DocNo AND AgingCrSums.TranDate IS old.TranDate AND AgingCrSums.VendorInvNo IS old.VendorInvNo AND EXISTS (SELECT 1 FROM Transactions WHERE TranNo = old.TranNo AND Cancel = 0);
    INSERT INTO AgingCrSumsOrigins SELECT old.FYID, old.PartyCode, old.DocNo, old.TranDate, old.VendorInvNo WHERE old.TranType IN (11, 21, 22);
END;
CREATE TRIGGER IF NOT EXISTS AgingCr_SumsChange AFTER UPDATE OF TranNo, FYID, PartyCode, DocNo, TranDate, VendorInvNo, TranType, TrAmount, "Return", Payment, WHTax, AdvAdj, Discount, TotPayment ON AgingCr
BEGIN
    UPDATE AgingCrSums SET TrAmount = TrAmount - old.TrAmount, "Return" = "Return" - old."Return", Payment = Payment - old.Payment, WHTax = WHTax - old.WHTax, AdvAdj = AdvAdj - old.AdvAdj, Discount = Discount - old.Discount, TotPayment = TotPayment - old.TotPayment, Lines = Lines - 1
    WHERE AgingCrSums.FYID = old.FYID AND AgingCrSums.PartyCode = old.PartyCode AND AgingCrSums.DocNo = old.DocNo AND AgingCrSums.TranDate IS old.TranDate AND AgingCrSums.VendorInvNo IS old.VendorInvNo AND EXISTS (SELECT 1 FROM Transactions WHERE TranNo = old.TranNo AND Cancel = 0);
    INSERT INTO AgingCrSums (FYID, PartyCode, DocNo, TranDate, VendorInvNo) SELECT new.FYID, new.PartyCode, new.DocNo, new.TranDate, new.VendorInvNo
    WHERE EXISTS (SELECT 1 FROM Transactions WHERE TranNo = new.TranNo AND Cancel = 0) AND NOT EXISTS (SELECT 1 FROM AgingCrSums WHERE AgingCrSums.FYID = new.FYID AND AgingCrSums.PartyCode = new.PartyCode AND AgingCrSums.DocNo = new.DocNo AND AgingCrSums.TranDate IS new.TranDate AND AgingCrSums.VendorInvNo IS new.VendorInvNo);
    UPDATE AgingCrSums SET TrAmount = TrAmount + new.TrAmount, "Return" = "Return" + new."Return", Payment = Payment + new.Payment, WHTax = WHTax + new.WHTax, AdvAdj = AdvAdj + new.AdvAdj, Discount = Discount + new.Discount, TotPayment = TotPayment + new.TotPayment, Lines = Lines + 1
    WHERE AgingCrSums.FYID = new.FYID AND AgingCrSums.PartyCode = new.PartyCode AND AgingCrSums.DocNo = new.DocNo AND AgingCrSums.TranDate IS new.TranDate AND AgingCrSums.VendorInvNo IS new.VendorInvNo AND EXISTS (SELECT 1 FROM Transactions WHERE TranNo = new.TranNo AND Cancel = 0);
    INSERT INTO AgingCrSumsOrigins SELECT old.FYID, old.PartyCode, old.DocNo, old.TranDate, old.VendorInvNo WHERE old.TranType IN (11, 21, 22);
    INSERT INTO AgingCrSumsOrigins SELECT new.FYID, new.PartyCode, new.DocNo, new.TranDate, new.VendorInvNo WHERE new.TranType IN (11, 21, 22);
END;
CREATE TRIGGER IF NOT EXISTS Transactions_AgingCrSumsOut BEFORE DELETE ON Transactions WHEN old.Cancel = 0
BEGIN
    UPDATE AgingCrSums SET TrAmount = TrAmount - s.Tr, "Return" = "Return" - s.Ret, Payment = Payment - s.Pay, WHTax = WHTax - s.WH, AdvAdj = AdvAdj - s.Adv, Discount = Discount - s.Disc, TotPayment = TotPayment - s.Paid, Lines = Lines - s.N
    FROM (SELECT FYID, PartyCode, DocNo, TranDate, VendorInvNo, SUM(TrAmount) AS Tr, SUM("Return") AS Ret, SUM(Payment) AS Pay, SUM(WHTax) AS WH, SUM(AdvAdj) AS Adv, SUM(Discount) AS Disc, SUM(TotPayment) AS Paid, COUNT(*) AS N FROM AgingCr
          WHERE TranNo = old.TranNo GROUP BY FYID, PartyCode, DocNo, TranDate, VendorInvNo) AS s
    WHERE AgingCrSums.FYID = s.FYID AND AgingCrSums.PartyCode = s.PartyCode AND AgingCrSums.DocNo = s.DocNo AND AgingCrSums.TranDate IS s.TranDate AND AgingCrSums.VendorInvNo IS s.VendorInvNo;
END;
CREATE TRIGGER IF NOT EXISTS Transactions_AgingCrSumsMove AFTER UPDATE OF Cancel, DueDate ON Transactions
WHEN (old.Cancel = 0) IS NOT (new.Cancel = 0) OR old.DueDate IS NOT new.DueDate
BEGIN
    UPDATE AgingCrSums SET TrAmount = TrAmount - s.Tr, "Return" = "Return" - s.Ret, Payment = Payment - s.Pay, WHTax = WHTax - s.WH, AdvAdj = AdvAdj - s.Adv, Discount = Discount - s.Disc, TotPayment = TotPayment - s.Paid, Lines = Lines - s.N
    FROM (SELECT FYID, PartyCode, DocNo, TranDate, VendorInvNo, SUM(TrAmount) AS Tr, SUM("Return") AS Ret, SUM(Payment) AS Pay, SUM(WHTax) AS WH, SUM(AdvAdj) AS Adv, SUM(Discount) AS Disc, SUM(TotPayment) AS Paid, COUNT(*) AS N FROM AgingCr
          WHERE TranNo = old.TranNo AND old.Cancel = 0 AND new.Cancel <> 0 GROUP BY FYID, PartyCode, DocNo, TranDate, VendorInvNo) AS s
    WHERE AgingCrSums.FYID = s.FYID AND AgingCrSums.PartyCode = s.PartyCode AND AgingCrSums.DocNo = s.DocNo AND AgingCrSums.TranDate IS s.TranDate AND AgingCrSums.VendorInvNo IS s.VendorInvNo;
    INSERT INTO AgingCrSums (FYID, PartyCode, DocNo, TranDate, VendorInvNo) SELECT DISTINCT FYID, PartyCode, DocNo, TranDate, VendorInvNo FROM AgingCr a
    WHERE a.TranNo = new.TranNo AND old.Cancel <> 0 AND new.Cancel = 0
        AND NOT EXISTS (SELECT 1 FROM AgingCrSums WHERE AgingCrSums.FYID = a.FYID AND AgingCrSums.PartyCode = a.PartyCode AND AgingCrSums.DocNo = a.DocNo AND AgingCrSums.TranDate IS a.TranDate AND AgingCrSums.VendorInvNo IS a.VendorInvNo);
    UPDATE AgingCrSums SET TrAmount = TrAmount + s.Tr, "Return" = "Return" + s.Ret, Payment = Payment + s.Pay, WHTax = WHTax + s.WH, AdvAdj = AdvAdj + s.Adv, Discount = Discount + s.Disc, TotPayment = TotPayment + s.Paid, Lines = Lines + s.N
    FROM (SELECT FYID, PartyCode, DocNo, TranDate, VendorInvNo, SUM(TrAmount) AS Tr, SUM("Return") AS Ret, SUM(Payment) AS Pay, SUM(WHTax) AS WH, SUM(AdvAdj) AS Adv, SUM(Discount) AS Disc, SUM(TotPayment) AS Paid, COUNT(*) AS N FROM AgingCr
          WHERE TranNo = new.TranNo AND old.Cancel <> 0 AND new.Cancel = 0 GROUP BY FYID, PartyCode, DocNo, TranDate, VendorInvNo) AS s
    WHERE AgingCrSums.FYID = s.FYID AND AgingCrSums.PartyCode = s.PartyCode AND AgingCrSums.DocNo = s.DocNo AND AgingCrSums.TranDate IS s.TranDate AND AgingCrSums.VendorInvNo IS s.VendorInvNo;
    INSERT INTO AgingCrSumsOrigins SELECT DISTINCT FYID, PartyCode, DocNo, TranDate, VendorInvNo FROM AgingCr WHERE TranNo = new.TranNo AND TranType IN (11, 21, 22);
END;

-- A reference recorded as naming a deleted document speaks only for the text its holder held at
-- the delete: the holder's column saved with other text (changed, cleared, typed again, carried
-- by a re-key) names by the rules again. A save that leaves the text as it was keeps the record.
CREATE TRIGGER IF NOT EXISTS ForgottenReferences_Retyped AFTER UPDATE OF D2, text9, text10 ON Transactions
WHEN old.D2 IS NOT new.D2 OR old.text9 IS NOT new.text9 OR old.text10 IS NOT new.text10
BEGIN
    DELETE FROM ForgottenReferences WHERE HolderTranNo = new.TranNo AND ((NumberColumn = 'D2' AND old.D2 IS NOT new.D2)
        OR (NumberColumn = 'text9' AND old.text9 IS NOT new.text9) OR (NumberColumn = 'text10' AND old.text10 IS NOT new.text10));
END;

-- @record-versions: every write of a document changes its Transactions.Version, whatever writes
-- it (a save, a cancel, a re-key's carry, a conversion's mark): its header, its stock lines, its
-- ledger lines or its aging rows, where a value a window shows or saves changes. What the program
-- keeps for itself beside them changes none: the ledgers' running balances (Balance, Status)
-- stored before a print, the lines' copies of their document's date, party, kind and year. A
-- window that showed the document compares it inside its own save's transaction, so that it
-- never writes over what was saved since. Each document-version token is written out as its
-- table's triggers (appdb::withVersionTriggers); the header's names every column but Version, so
-- that raising it fires no trigger of Transactions at all.
-- The documents whose version the write under way raised itself, once (a save raises it before
-- it writes them, vouchers::RaisedVersion): their header's and rows' triggers stand aside, so
-- that a save of a hundred lines raises it once, not a hundred times. Empty between writes.
CREATE TABLE IF NOT EXISTS RaisedVersions (
    TranNo          INTEGER PRIMARY KEY
);
{{document-version: Transactions}}
{{document-version: StockFlow but Balance, LineDate, LineParty, LineKind, LineYear}}
{{document-version: SubTransactions but Balance, Status, LineDate}}
{{document-version: AgingDr}}
{{document-version: AgingCr}}
-- @end record-versions

-- @name-pairs: what each saved document holding a typed order reference names by the naming rule
-- (vouchers::namedDocumentsSql: what it was made from, else what it named by key at its save,
-- else what its text names), whatever its year or cancellation: one row per holder and named
-- document, kept by the triggers below in the transaction of every write that can change it, so
-- that the order trackings read a year's pairs rather than asking the rule of every holder
-- (vouchers::keptNamedDocumentsSql). Each trigger names its holders anew by the rule as the book
-- then reads (each rename is written out by vouchers::withNamingRules).
CREATE TABLE IF NOT EXISTS NamePairs (
    HolderTranNo    INTEGER NOT NULL,
    NamedTranNo     INTEGER NOT NULL,
    PRIMARY KEY (HolderTranNo, NamedTranNo)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS NamePairs_Named ON NamePairs (NamedTranNo, HolderTranNo);
-- The holders to name anew, each named by the trigger below as it is queued and taken off: the
-- rule is run once a holder, and written once into the book's triggers. Empty between writes.
CREATE TABLE IF NOT EXISTS NameStale (
    HolderTranNo    INTEGER PRIMARY KEY
);
-- What the holder being named anew names now, set aside while its pairs are compared: empty
-- between writes.
CREATE TABLE IF NOT EXISTS NameFresh (
    HolderTranNo    INTEGER NOT NULL,
    NamedTranNo     INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS NameFresh_Pair ON NameFresh (HolderTranNo, NamedTranNo);
-- Holds a row while a write that may touch many holders or groups at once (an order deleted,
-- re-keyed, re-dated, cancelled; a re-key's carry) gathers them: the queues keep what is queued
-- meanwhile, and the last row's delete settles them at once, each holder named anew by one
-- statement for all and each group written once (the trigger below), where naming them as they
-- come writes a group again for every holder it gains or loses. Empty between writes.
CREATE TABLE IF NOT EXISTS NamingGathered (
    Id              INTEGER PRIMARY KEY
);
CREATE TRIGGER IF NOT EXISTS NamePairs_Rename AFTER INSERT ON NameStale
WHEN NOT EXISTS (SELECT 1 FROM NamingGathered)
BEGIN
    {{rename-one: new.HolderTranNo}};
    DELETE FROM NameStale WHERE HolderTranNo = new.HolderTranNo;
END;
-- The gathering ended: the holders named anew, what changed written; the groups they and the
-- write touched written anew once each, whole (a group is an order or a few; the row of Id 0
-- keeps the pairs' own triggers queueing meanwhile).
CREATE TRIGGER IF NOT EXISTS NamingGathered_Settle AFTER DELETE ON NamingGathered
WHEN old.Id > 0 AND NOT EXISTS (SELECT 1 FROM NamingGathered)
BEGIN
    INSERT INTO NamingGathered (Id) VALUES (0);
    {{rename-queued}};
    {{track-now: SELECT DISTINCT KFy, KKind, KParty, KRef, KDate, KName, NULL AS KItem FROM TrackStale}};
    DELETE FROM TrackStale;
    DELETE FROM NamingGathered WHERE Id = 0;
END;
-- A holder written, or its reference, date, party, year or kind changed.
CREATE TRIGGER IF NOT EXISTS NamePairs_HolderIn AFTER INSERT ON Transactions
WHEN new.TranType IN ({{holder-kinds}})
BEGIN
    {{rename: new.TranNo}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_HolderChange AFTER UPDATE OF D1, D1Date, D2, D2Date, partycode2, fyid, TranType
ON Transactions
WHEN new.TranType IN ({{holder-kinds}}) OR old.TranType IN ({{holder-kinds}})
BEGIN
    {{rename: new.TranNo}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_HolderOut AFTER DELETE ON Transactions
WHEN old.TranType IN ({{holder-kinds}})
BEGIN
    DELETE FROM NamePairs WHERE HolderTranNo = old.TranNo;
END;
-- An order written, re-keyed, re-dated, cancelled, brought back, moved or deleted: the holders
-- whose text could name it as it was or as it is. (Those that name it by key or by a link lose
-- their key or link with its delete, which names them anew.)
CREATE TRIGGER IF NOT EXISTS NamePairs_OrderIn AFTER INSERT ON Transactions
WHEN new.TranType IN ({{order-kinds}})
BEGIN
    {{rename: {{text-holders: new}}}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_OrderChange AFTER UPDATE OF DocNo, D1, TranDate, Cancel, partycode2, fyid, TranType
ON Transactions
WHEN new.TranType IN ({{order-kinds}}) OR old.TranType IN ({{order-kinds}})
BEGIN
    INSERT INTO NamingGathered (Id) VALUES (NULL);
    {{rename: {{text-holders: old}} UNION {{text-holders: new}}}};
    DELETE FROM NamingGathered WHERE Id = (SELECT MAX(Id) FROM NamingGathered);
END;
-- Gathered from before the delete, so that what goes with it (its keys, links and lines, each a
-- row of its own) is settled once with the rest.
CREATE TRIGGER IF NOT EXISTS NamePairs_OrderGoing BEFORE DELETE ON Transactions
WHEN old.TranType IN ({{order-kinds}})
BEGIN
    INSERT INTO NamingGathered (Id) VALUES (NULL);
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_OrderOut AFTER DELETE ON Transactions
WHEN old.TranType IN ({{order-kinds}})
BEGIN
    {{rename: {{text-holders: old}}}};
    DELETE FROM NamingGathered WHERE Id = (SELECT MAX(Id) FROM NamingGathered);
END;
-- What a holder was made from (directly, or through the document between), its key, its
-- forgotten references.
CREATE TRIGGER IF NOT EXISTS NamePairs_LinkIn AFTER INSERT ON ConversionLinks
BEGIN
    {{rename: SELECT new.TargetTranNo UNION SELECT TargetTranNo FROM ConversionLinks WHERE SourceTranNo = new.TargetTranNo}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_LinkOut AFTER DELETE ON ConversionLinks
BEGIN
    {{rename: SELECT old.TargetTranNo UNION SELECT TargetTranNo FROM ConversionLinks WHERE SourceTranNo = old.TargetTranNo}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_LinkChange AFTER UPDATE ON ConversionLinks
BEGIN
    {{rename: SELECT old.TargetTranNo UNION SELECT new.TargetTranNo UNION SELECT TargetTranNo FROM ConversionLinks WHERE SourceTranNo IN (old.TargetTranNo, new.TargetTranNo)}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_KeyIn AFTER INSERT ON TypedLinks
BEGIN
    {{rename: new.HolderTranNo}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_KeyOut AFTER DELETE ON TypedLinks
BEGIN
    {{rename: old.HolderTranNo}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_KeyChange AFTER UPDATE ON TypedLinks
BEGIN
    {{rename: SELECT old.HolderTranNo UNION SELECT new.HolderTranNo}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_ForgottenIn AFTER INSERT ON ForgottenReferences
BEGIN
    {{rename: new.HolderTranNo}};
END;
CREATE TRIGGER IF NOT EXISTS NamePairs_ForgottenOut AFTER DELETE ON ForgottenReferences
BEGIN
    {{rename: old.HolderTranNo}};
END;
-- @end name-pairs

-- @tracked-order-lines: the order trackings' lines (vouchers::freshTrackedLinesSql says what each
-- row holds): one row per line of a group of live orders sharing year, kind, party, reference,
-- date and party name, and serial, item and item name, with what it orders and what the
-- supplying documents of its year that name one of the group's orders hold of its item, by the
-- holder's kind. Kept by the triggers below in the transaction of every write that can change
-- a group, so that a tracking reads its lines in the order it shows them without summing a
-- year's orders and supplies.
CREATE TABLE IF NOT EXISTS TrackedOrderLines (
    fyid            INTEGER NOT NULL,
    OrderKind       INTEGER NOT NULL,
    PartyCode2      INTEGER,
    Ref             TEXT COLLATE NOCASE,
    TranDate        TEXT,
    Text1           TEXT,
    Serial          INTEGER,
    ItemCode        TEXT COLLATE NOCASE,
    ItemName        TEXT,
    OrderIn         REAL,
    OrderOut        REAL,
    OrderTranNo     INTEGER,
    Supplied1In     REAL,
    Supplied1Out    REAL,
    Supplied2In     REAL,
    Supplied2Out    REAL,
    Supplied3In     REAL,
    Supplied3Out    REAL
);
-- The groups (and items: NULL, every item) to write anew, each written by the trigger below as
-- it is queued and taken off. Empty between writes.
CREATE TABLE IF NOT EXISTS TrackStale (
    KFy             INTEGER,
    KKind           INTEGER,
    KParty          INTEGER,
    KRef            TEXT COLLATE NOCASE,
    KDate           TEXT,
    KName           TEXT,
    KItem           TEXT COLLATE NOCASE
);
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_Write AFTER INSERT ON TrackStale
WHEN NOT EXISTS (SELECT 1 FROM NamingGathered)
BEGIN
    {{track-now: SELECT new.KFy AS KFy, new.KKind AS KKind, new.KParty AS KParty, new.KRef AS KRef, new.KDate AS KDate,
        new.KName AS KName, new.KItem AS KItem}};
    DELETE FROM TrackStale WHERE rowid = new.rowid;
END;
-- A group's rows, as the triggers write them anew.
CREATE INDEX IF NOT EXISTS TrackedOrderLines_Group ON TrackedOrderLines (fyid, OrderKind, PartyCode2, Ref, TranDate,
    Text1, ItemCode);
-- A year's lines of a kind in the order the trackings show them: by party name and reference
-- without regard to case, then the line; with every column a tracking reads, so that a Display
-- reads the index's pages in turn and never the table's (on a book just opened, each of those
-- a read of the disk of its own).
CREATE INDEX IF NOT EXISTS TrackedOrderLines_Shown ON TrackedOrderLines (fyid, OrderKind, Text1 COLLATE NOCASE,
    Ref COLLATE NOCASE, Serial, ItemCode, ItemName, TranDate, PartyCode2, Text1, OrderIn, OrderOut, OrderTranNo,
    Supplied1In, Supplied1Out, Supplied2In, Supplied2Out, Supplied3In, Supplied3Out);
-- An order re-keyed, re-dated, renamed, moved, cancelled, brought back or deleted: its group as
-- it was and as it is. (A new one has no lines yet; what names it comes with the pairs.)
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_OrderChange AFTER UPDATE OF DocNo, D1, TranDate, text1, partycode2, fyid,
    Cancel, TranType ON Transactions
WHEN new.TranType IN ({{order-kinds}}) OR old.TranType IN ({{order-kinds}})
BEGIN
    {{track: SELECT {{order-key: old, NULL}} UNION ALL SELECT {{order-key: new, NULL}}}};
END;
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_OrderOut AFTER DELETE ON Transactions
WHEN old.TranType IN ({{order-kinds}})
BEGIN
    {{track: SELECT {{order-key: old, NULL}}}};
END;
-- A supplying document cancelled, brought back, moved to another year or kind: the groups of
-- what it names.
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_HolderChange AFTER UPDATE OF Cancel, fyid, TranType ON Transactions
WHEN new.TranType IN ({{holder-kinds}}) OR old.TranType IN ({{holder-kinds}})
BEGIN
    {{track: SELECT {{order-key: o, NULL}} FROM NamePairs p CROSS JOIN Transactions o ON o.TranNo = p.NamedTranNo
        WHERE p.HolderTranNo = new.TranNo}};
END;
-- Holds a row only inside a rebuild of the pairs and the lines (appdb::rebuildKeptTotals, a
-- book brought up): the lines are written whole after the pairs, so the pairs' triggers stand
-- aside rather than write each group once a pair.
CREATE TABLE IF NOT EXISTS TrackRebuild (
    Busy            INTEGER PRIMARY KEY
);
-- What a supplying document names changed: the groups of the order it named and now names.
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_PairIn AFTER INSERT ON NamePairs
WHEN NOT EXISTS (SELECT 1 FROM TrackRebuild)
BEGIN
    {{track: SELECT {{order-key: o, NULL}} FROM Transactions o WHERE o.TranNo = new.NamedTranNo}};
END;
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_PairOut AFTER DELETE ON NamePairs
WHEN NOT EXISTS (SELECT 1 FROM TrackRebuild)
BEGIN
    {{track: SELECT {{order-key: o, NULL}} FROM Transactions o WHERE o.TranNo = old.NamedTranNo}};
END;
-- A line of an order, or of a supplying document, written, changed or deleted: its item's rows
-- of its order's group, or of the groups of what its document names.
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_LineIn AFTER INSERT ON StockFlow
BEGIN
    {{track: SELECT {{order-key: o, new.ItemCode}} FROM Transactions o WHERE o.TranNo = new.TranNo
        AND o.TranType IN ({{order-kinds}}) UNION ALL SELECT {{order-key: o, new.ItemCode}} FROM NamePairs p
        CROSS JOIN Transactions o ON o.TranNo = p.NamedTranNo WHERE p.HolderTranNo = new.TranNo}};
END;
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_LineOut AFTER DELETE ON StockFlow
BEGIN
    {{track: SELECT {{order-key: o, old.ItemCode}} FROM Transactions o WHERE o.TranNo = old.TranNo
        AND o.TranType IN ({{order-kinds}}) UNION ALL SELECT {{order-key: o, old.ItemCode}} FROM NamePairs p
        CROSS JOIN Transactions o ON o.TranNo = p.NamedTranNo WHERE p.HolderTranNo = old.TranNo}};
END;
CREATE TRIGGER IF NOT EXISTS TrackedOrderLines_LineChange AFTER UPDATE OF TranNo, Serial, ItemCode, ItemName, StockIn,
    StockOut ON StockFlow
BEGIN
    {{track: SELECT {{order-key: o, old.ItemCode}} FROM Transactions o WHERE o.TranNo = old.TranNo
        AND o.TranType IN ({{order-kinds}}) UNION ALL SELECT {{order-key: o, old.ItemCode}} FROM NamePairs p
        CROSS JOIN Transactions o ON o.TranNo = p.NamedTranNo WHERE p.HolderTranNo = old.TranNo
        UNION ALL SELECT {{order-key: o, new.ItemCode}} FROM Transactions o WHERE o.TranNo = new.TranNo
        AND o.TranType IN ({{order-kinds}}) UNION ALL SELECT {{order-key: o, new.ItemCode}} FROM NamePairs p
        CROSS JOIN Transactions o ON o.TranNo = p.NamedTranNo WHERE p.HolderTranNo = new.TranNo}};
END;
-- @end tracked-order-lines
