// The objects today's pictures still hide, as the visibility check names them. The art that
// uncovers one removes its row; the goal is an empty table. A row ending in '*' stands for every
// check whose name starts so.
#include "tests/support/visibility.h"

namespace tbtest {

const std::vector<KnownHidden>& knownHidden()
{
    static const std::vector<KnownHidden> table = {
    };
    return table;
}

}  // namespace tbtest
