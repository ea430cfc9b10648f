#pragma once
// Registration of the catalogue's smaller windows: locations, brands, the bulk item settings
// and the items below re-order level. Called from registerInventoryWindows().

namespace shell {
class Parent;
}

namespace inventory {

void registerCatalogueDialogs(shell::Parent& parent);

} // namespace inventory
