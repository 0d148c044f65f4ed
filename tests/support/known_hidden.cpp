// The objects today's pictures still hide, as the visibility check names them. The art that
// uncovers one removes its row; the goal is an empty table. A row ending in '*' stands for every
// check whose name starts so.
#include "tests/support/visibility.h"

namespace tbtest {

const std::vector<KnownHidden>& knownHidden()
{
    static const std::vector<KnownHidden> table = {
        // The rotten leaves "Ph2_Leaf_Cut_3..8.png" (z 19) cover the bugs under them.
        {2, "insects: bug 2"},
        {2, "insects: bug 3"},
        {2, "insects: bug 4"},
        // The grown leaves of the front pot, "Ph7_Leafs_Green2.png" (z 7), cover pot 4 behind it.
        {7, "watering: pot 4"},
    };
    return table;
}

}  // namespace tbtest
