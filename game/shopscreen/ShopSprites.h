#pragma once
// The shop's own pictures: "Shop_Item0" to "Shop_Item12", "Shop_Icon1",
// "ADS", "anniu" and "anniu2" of the "Shop" atlas, looked up once when the
// shop is created. The catalogue and the award tip name pictures by these
// bare names; a name missing from the set leaves the template's picture.

#include <map>
#include <string>

namespace ShopSprites {

// Name -> sprite reference ("Shop/<name>"). Each picture the atlas lacks is
// logged once and left out.
const std::map<std::string, std::string>& MySpriteAltasDic();
// Reads the atlas again (tests, a changed asset root).
void reload();
// The reference for name (bare, or with the atlas: "Shop/ADS"), or empty
// when the set has no such picture.
std::string find(const std::string& name);

} // namespace ShopSprites
