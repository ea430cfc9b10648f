-- Rows every new database starts with. The financial year, its opening and closing
-- entries depend on the day the file is created and are written by the code that runs
-- this script (Database.cpp), in the same transaction.

-- Heads of the financial statements: 1 and 2 are the balance-sheet sides (shown debit
-- less credit and credit less debit), 3 and 4 the income-statement heads.
INSERT INTO FS (FSID, FSType) VALUES
    (1, 'Assets'),
    (2, 'Equity & Liabilities'),
    (3, 'Revenue'),
    (4, 'Expenses');

-- Nature 30 sits under head 2: the balance sheet prints the year's profit in it.
INSERT INTO FSNature (NatureID, AccNatureTop, FSID) VALUES
    (10, 'Current Assets', 1),
    (11, 'Non-Current Assets', 1),
    (20, 'Current Liabilities', 2),
    (21, 'Non-Current Liabilities', 2),
    (30, 'Capital & Reserves', 2),
    (40, 'Sales', 3),
    (50, 'Cost of Sales', 3),
    (60, 'Selling & Distribution Expenses', 4),
    (61, 'Administrative Expenses', 4),
    (62, 'Financial Charges', 4),
    (65, 'Taxation', 4);

-- The eleven main types that cannot be deleted.
INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES
    (100, 'Cash', 10),
    (110, 'Banks', 10),
    (120, 'Customers', 10),
    (130, 'Stock in Trade', 10),
    (140, 'Advance Tax', 10),
    (210, 'Suppliers', 20),
    (220, 'Taxes Deducted', 20),
    (320, 'Reserves', 30),
    (400, 'Sales', 40),
    (500, 'Cost of Sales', 50),
    (600, 'Selling & Distribution Expenses', 60);

INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES
    (10001, 'Cash', 100),
    (12001, 'General Customers', 120),
    (13001, 'Closing Inventory', 130),
    (14001, 'Advance Income Tax', 140),
    (21001, 'General Suppliers', 210),
    (22001, 'Income Tax Deducted', 220),
    (32001, 'Accumulated Profit & Loss', 320),
    (40001, 'Sales', 400),
    (50001, 'Purchases & Inventory', 500),
    (60001, 'Selling Expenses', 600);

-- The fixed accounts that postings use by code.
INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID, "Default") VALUES
    (10001001, 'Cash in Hand', 100, 10001, 1),
    (12001001, 'Walk-in Customer', 120, 12001, 1),
    (13001001, 'Closing Inventory', 130, 13001, 1),
    (14001001, 'Advance Income Tax Deducted', 140, 14001, 1),
    (21001001, 'Cash Vendor', 210, 21001, 1),
    (22001001, 'Income Tax Deducted of Other Parties', 220, 22001, 1),
    (32001001, 'Accumulated Profit & Loss', 320, 32001, 1),
    (40001001, 'Sales', 400, 40001, 1),
    (40001002, 'Sale Returns', 400, 40001, 1),
    (40001003, 'Discount Earned', 400, 40001, 1),
    (50001001, 'Opening Inventory', 500, 50001, 1),
    (50001002, 'Purchases', 500, 50001, 1),
    (50001003, 'Purchase Returns', 500, 50001, 1),
    (50001004, 'Carriage & Freight Inwards', 500, 50001, 1),
    (50001005, 'Cost of Inventory Adjusted', 500, 50001, 1),
    (50001006, 'Closing Inventory', 500, 50001, 1),
    (50001007, 'Discounts Received', 500, 50001, 1),
    (60001001, 'Carriage & Freight Outwards', 600, 60001, 1),
    (60001002, 'Discounts Given', 600, 60001, 1);

-- Document kinds, one row per kind that the program writes or reports.
INSERT INTO TranType (TranType, Name, short) VALUES
    (11, 'Opening Entry', 'OE'),
    (21, 'Sales Tax Purchase', 'STP'),
    (22, 'Purchase Bill', 'PB'),
    (25, 'Purchase Return', 'PR'),
    (28, 'Vendor Payment', 'VP'),
    (29, 'Petty Payment', 'PCP'),
    (31, 'Sales Tax Invoice', 'STI'),
    (32, 'Sale Invoice', 'SI'),
    (35, 'Sale Return', 'SR'),
    (38, 'Customer Receipt', 'CR'),
    (39, 'Petty Receipt', 'PCR'),
    (41, 'General Journal', 'JV'),
    (42, 'Production', 'PRD'),
    (43, 'Inventory Transfer', 'IT'),
    (45, 'Add Inventory', 'AI'),
    (47, 'Reduce Inventory', 'RI'),
    (51, 'Closing Entry', 'CE'),
    (92, 'Purchase Order', 'PO'),
    (93, 'Sale Order', 'SO'),
    (94, 'Delivery Challan', 'DC'),
    (95, 'Bill of Material', 'BM');

-- Rights: the caption follows "You do not have access to " when a right is withheld.
-- Every right starts granted to every operator.
INSERT INTO userrights (rightid, righttype) VALUES
    (2, 'Welcome Screen'),
    (12, 'Chart of Accounts, Customers, Vendors and Bank Accounts'),
    (14, 'Accounts Opening Balances'),
    (22, 'Chart of Inventory'),
    (24, 'Inventory Opening Balances'),
    (25, 'Inventory Brands'),
    (26, 'Inventory Locations'),
    (28, 'Items Price Settings'),
    (32, 'Items Re-Order Levels'),
    (34, 'Items Cost Valuation Method'),
    (38, 'Inventory Movement Settings'),
    (41, 'Customer Regions'),
    (42, 'Business Sectors'),
    (43, 'Employees'),
    (52, 'New Purchase Orders'),
    (54, 'Saved Purchase Orders'),
    (57, 'New Purchases'),
    (58, 'Browsing Saved Purchases'),
    (59, 'Finding Saved Purchases'),
    (60, 'New Purchase Returns / Debit Notes'),
    (62, 'Saved Purchase Returns / Debit Notes'),
    (64, 'New Vendor Payments'),
    (66, 'Saved Vendor Payments'),
    (68, 'New Petty Payments'),
    (70, 'Saved Petty Payments'),
    (86, 'New Sale Orders'),
    (88, 'Saved Sale Orders'),
    (90, 'New Delivery Challans'),
    (92, 'Saved Delivery Challans'),
    (93, 'New Sale Invoices'),
    (94, 'Saved Sale Invoices'),
    (98, 'New Sale Returns / Credit Notes'),
    (100, 'Saved Sale Returns / Credit Notes'),
    (102, 'New Customer Receipts'),
    (104, 'Saved Customer Receipts'),
    (106, 'New Petty Receipts'),
    (108, 'Saved Petty Receipts'),
    (122, 'New General Journal Vouchers'),
    (124, 'Saved General Journal Vouchers'),
    (126, 'New Inventory Transfers'),
    (128, 'Saved Inventory Transfers'),
    (129, 'Bill of Materials'),
    (142, 'New Add / Reduce Inventory Adjustments'),
    (144, 'Saved Add / Reduce Inventory Adjustments'),
    (180, 'Journal Report'),
    (184, 'Print Vouchers'),
    (188, 'Items Below Re-Order Level'),
    (190, 'Purchase Orders Tracking'),
    (191, 'Sale Orders Tracking'),
    (192, 'Purchase Summaries and Purchase Register'),
    (193, 'Payments Report'),
    (196, 'Items Purchase Analysis'),
    (198, 'Purchase Activity Report - Invoice Wise'),
    (199, 'Purchase Activity Report - Party Wise'),
    (200, 'Accounts Payable Aging'),
    (212, 'Sale Summaries and Sale Register'),
    (213, 'Recovery / Receipts Report'),
    (214, 'Sale Activity Reports'),
    (216, 'Items Sale Analysis'),
    (220, 'Accounts Receivable Aging'),
    (224, 'Item-Wise Profit / (Loss)'),
    (232, 'Inventory Ledgers'),
    (236, 'Inventory Balances'),
    (240, 'Accounts Ledgers'),
    (242, 'Cash & Bank Balances'),
    (244, 'Customers'' Balances'),
    (246, 'Vendors'' Balances'),
    (248, 'Trial Balance'),
    (252, 'Income Statement'),
    (254, 'Balance Sheet');

INSERT INTO Users (UserID, UserName, Password, Notes) VALUES
    (1, 'Administrator', '', '');

-- The company row: financial year 1 is written with it; sale invoices, purchase orders
-- and challans print with the company heading; sale invoices move stock (22), so that
-- orders and the challans made from invoices are never counted twice.
INSERT INTO businessinfo (ID, name, cname, csymbol, userid, FYID, sif, sitm, pof, potm,
                          dcf, dctm, stocklocationid, StockMovement, termspo) VALUES
    (1, 'My Company', 'Rupees', 'Rs.', 1, 1, 1, 500, 1, 500, 1, 500, 1, 22, '');

INSERT INTO StockLocation (LocationID, LocationName, Description) VALUES
    (1, 'Main Store', '');

INSERT INTO Brands (BrandID, BrandName) VALUES
    (1, 'None');

INSERT INTO bizsectors (SectorID, SectorName) VALUES
    (1, 'General');

INSERT INTO Regions1 (Region1ID, Region1Name) VALUES
    (1, 'General');

INSERT INTO Regions2 (Region2ID, Region2Name, Region1ID) VALUES
    (1, 'General', 1);

-- Employee 2 is the account manager a new customer starts with.
INSERT INTO Employees (EmpID, EmpName, Department, Designation) VALUES
    (1, 'Proprietor', 'Management', 'Proprietor'),
    (2, 'Office Sales', 'Sales', 'Sales Office');

-- Services are kept under the category "Service", out of every stock figure; the item
-- "Service" lets a document line carry a service.
INSERT INTO StockLevel1 (CatID, CatName) VALUES
    ('Service', 'Services');

INSERT INTO StockLevel2 (SubCatID, SubCatName, CatID) VALUES
    ('Service01', 'Services', 'Service');

INSERT INTO StockLevel3 (ItemCode, ItemAutoCode, ItemBarCode, ItemName, BrandID, Unit,
                         ValuationType, Status, CatID, SubCatID) VALUES
    ('Service', 'Service010001', 'Service', 'Service', 1, 'Job', 0, 0, 'Service', 'Service01');

INSERT INTO helpindex (ID, Heading, Matter) VALUES
    (1, 'Date Format',
     '<p>Reports and printed documents show dates in the program''s own formats, for example "Jul 1, 2026", whatever the computer''s settings.</p>' ||
     '<p>Dates typed as outside references are kept as they were typed. To have them read the same everywhere, agree on one format in your office, such as 01-07-2026.</p>'),
    (2, 'Getting Started',
     '<p>1. Administration, My Company: enter the company''s name, address, telephones and currency.</p>' ||
     '<p>2. Administration, Financial Years: check the dates of the current year.</p>' ||
     '<p>3. Administration, User Logins, User Rights and Passwords: add the users, choose what each may do and give the administrator a password.</p>' ||
     '<p>4. Maintain: set up the chart of accounts, customers, vendors, bank accounts, employees and the chart of inventory.</p>' ||
     '<p>5. Maintain: enter the opening balances of accounts and of inventory.</p>' ||
     '<p>6. Start entering purchases, sales, receipts and payments.</p>'),
    (3, 'Moving Between Controls',
     '<p>Press Tab to move to the next box and Shift+Tab to move back.</p>' ||
     '<p>In the item and account grids of a document, Enter moves to the next cell. Ctrl+S saves the document.</p>'),
    (4, 'Report Wider Than the Paper',
     '<p>The report does not fit the paper chosen for the printer.</p>' ||
     '<p>Open the printer''s settings, choose a wider paper (A4 or Letter) or landscape orientation, and print again.</p>'),
    (5, 'Transaction Date Outside the Financial Year',
     '<p>A document''s date must lie inside the financial year you logged into.</p>' ||
     '<p>Correct the date, or log in again and choose the financial year that holds it. The administrator adds new years under Administration, Financial Years.</p>'),
    (6, 'Back-Up of Data',
     '<p>Take a back-up at the end of every working day, and always before clearing transactions or opening a new financial year.</p>' ||
     '<p>When you close the program it asks "Do you want to save back-up of your data?": answer Yes to start the back-up utility. Administration, Back-Up Utility starts it at any time.</p>' ||
     '<p>Keep the copies on another disk or device.</p>');
