#pragma once

#include "markdown/StyledText.h"

// Web addresses (http://, https://, www.) and mail addresses typed without
// any markup, found in the runs of a styled text that are neither code nor a
// link already, and made links: underlined, with the target added to the
// text's links (www. addresses as http://, mail addresses as mailto:).
// Trailing punctuation and an unbalanced closing parenthesis stay outside,
// and a web address must start a word (or follow "(", "*", "_" or "~").
namespace BareAddresses {

void link(StyledText &out);

} // namespace BareAddresses
