// The objects today's pictures still hide, as the visibility check names them. The art that
// uncovers one removes its row; the goal is an empty table. A row ending in '*' stands for every
// check whose name starts so.
#include "tests/support/visibility.h"

namespace tbtest {

const std::vector<KnownHidden>& knownHidden()
{
    static const std::vector<KnownHidden> table = {
        // The waiting rake "phase6_GrassLeaves_rack.png" (z 50) covers sown seed 4.
        {6, "raking: sown seed 4"},
        // The bucket's front "COMMON_FERTILISER_BUCKET_FRONT.png" (z 100) covers the bag in it.
        {1, "fertilising: the fertiliser bag"},
        // The sun's face "COMMON_SUN_1.png" / "COMMON_SUN_4.png" (z 300) covers most of ray 1.
        {1, "sun: ray 1"},
        // The rotten leaves "Ph2_Leaf_Cut_1..8.png" (z 19) cover the bugs under them.
        {2, "insects: bug *"},
        // The carry bag's front "COMMON_CARRY_BAG_FRONT.png" (z 200) covers the vegetable in it.
        {3, "feeding: vegetable *"},
        // "view_4_Left_tree.png", "View4_tree1.png" (z 15) and "view_4_Front.png" (z 10) cover
        // the tractor where it starts.
        {4, "ploughing: the tractor"},
        // The waste bag's front "COMMON_WASTE_BAG_FRONT.png" (z 200) covers the piece in it.
        {5, "feeding: the waste piece"},
        // The bushes "FERTILISER_Flower_Bush_Front.png", "FERTILISER_Green_Bush_Front.png"
        // (z 151) cover the bucket.
        {5, "scenery: the bucket"},
        // "FERTILISER_DUMP_FENCE_Front_Part_2.png" (z 100) covers heap piece 4.
        {5, "scenery: heap piece 4"},
        // The grown leaves of the front pot, "Ph7_Leafs_Green2.png" (z 7), cover pot 4 behind it.
        {7, "watering: pot 4"},
    };
    return table;
}

}  // namespace tbtest
