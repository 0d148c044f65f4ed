/*
 * Runs a farm level in three stages on a field 2048 units wide, seen through a window half as wide
 * that scrolls by moving the layer. The player first drives a tractor to the right, knocking trash
 * away and showing seeds; then drags a helicopter whose rain grows the wheat; then drives a
 * harvester back to the left wall, cutting the stems. update() runs every stage, and flags such as
 * tractor_locked, tractor_done, watering_done and harvester_mode decide which branch is live.
 * Box2D moves the vehicle, syncBodies() copies the poses to the sprites, and hits on trash, seeds
 * and wheat are plain rectangle tests in layer space. The hand-over runs tractorLeaves(),
 * start_water_tag(), helicopterStep(), Harvester_View_Start(), checkCompletion().
 */
#include "View_4.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "GB2ShapeCache.h"
#include "Globals.h"
#include "LevelFrame.h"
#include "MyContactListener.h"
#include "PhysicsSupport.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "demoClass.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

// Fixed places along the furrow line of the field's surface, in placement order.
const short kWheatPositions[182][2] = {
    {45, 378}, {55, 379}, {67, 382}, {78, 384}, {90, 384}, {101, 388}, {111, 390}, {124, 392},
    {137, 395}, {148, 397}, {161, 399}, {175, 401}, {188, 403}, {200, 404}, {209, 406}, {219, 407},
    {227, 408}, {241, 410}, {253, 412}, {264, 413}, {277, 415}, {285, 416}, {296, 416}, {304, 417},
    {313, 417}, {322, 418}, {336, 419}, {350, 420}, {362, 420}, {375, 421}, {387, 422}, {400, 422},
    {412, 422}, {420, 422}, {428, 422}, {437, 422}, {451, 421}, {464, 421}, {477, 421}, {485, 421},
    {494, 421}, {507, 420}, {516, 419}, {525, 417}, {535, 416}, {543, 415}, {551, 415}, {562, 413},
    {569, 412}, {577, 412}, {591, 410}, {598, 408}, {607, 406}, {614, 404}, {624, 401}, {635, 398},
    {644, 396}, {656, 393}, {665, 391}, {673, 388}, {686, 385}, {693, 384}, {704, 381}, {715, 379},
    {723, 378}, {732, 376}, {746, 373}, {755, 371}, {767, 369}, {778, 367}, {786, 365}, {799, 362},
    {807, 360}, {821, 357}, {835, 354}, {847, 351}, {860, 348}, {869, 346}, {876, 345}, {889, 342},
    {901, 339}, {912, 339}, {923, 340}, {935, 340}, {946, 340}, {958, 341}, {967, 341}, {976, 341},
    {987, 341}, {1000, 342}, {1011, 342}, {1018, 344}, {1032, 347}, {1043, 350}, {1053, 352},
    {1061, 354}, {1071, 356}, {1085, 360}, {1099, 363}, {1108, 365}, {1119, 368}, {1127, 370},
    {1140, 374}, {1152, 377}, {1161, 380}, {1171, 382}, {1185, 386}, {1193, 388}, {1204, 391},
    {1217, 395}, {1224, 397}, {1236, 399}, {1245, 400}, {1253, 401}, {1262, 403}, {1274, 405},
    {1288, 407}, {1299, 409}, {1306, 410}, {1313, 411}, {1321, 412}, {1329, 413}, {1337, 413},
    {1344, 414}, {1355, 415}, {1363, 416}, {1371, 416}, {1384, 418}, {1396, 419}, {1403, 419},
    {1411, 420}, {1421, 420}, {1432, 420}, {1445, 420}, {1452, 420}, {1460, 420}, {1468, 421},
    {1479, 421}, {1489, 421}, {1499, 421}, {1511, 421}, {1525, 420}, {1532, 419}, {1545, 418},
    {1553, 418}, {1560, 417}, {1567, 416}, {1579, 415}, {1589, 414}, {1598, 414}, {1607, 413},
    {1614, 411}, {1621, 410}, {1632, 407}, {1641, 405}, {1648, 404}, {1661, 401}, {1674, 398},
    {1683, 396}, {1690, 395}, {1702, 392}, {1710, 390}, {1717, 389}, {1726, 386}, {1734, 385},
    {1741, 383}, {1754, 380}, {1767, 377}, {1775, 375}, {1782, 374}, {1793, 371}, {1802, 370},
    {1815, 368}, {1824, 367}, {1832, 366}, {1843, 365}, {1851, 364}, {1859, 363}, {1866, 362},
    {1879, 360}, {1888, 359}, {1899, 356},
};
// Unlike the wheat rows these are not strictly sorted by x, and some places occur twice, such as
// (412, 428). Nothing relies on their order, because update() tests every placed seed against the
// sower's box. kSeedsPlaced must not exceed the 492 rows.
const short kSeedPositions[492][2] = {
    {45, 379}, {56, 378}, {63, 384}, {73, 382}, {81, 389}, {84, 383}, {96, 392}, {98, 391},
    {96, 397}, {106, 391}, {107, 402}, {113, 390}, {117, 394}, {122, 393}, {124, 399}, {129, 396},
    {127, 393}, {133, 390}, {136, 386}, {138, 402}, {139, 403}, {139, 399}, {142, 409}, {139, 400},
    {146, 398}, {149, 396}, {156, 400}, {155, 404}, {157, 393}, {163, 402}, {167, 403}, {173, 394},
    {172, 401}, {179, 398}, {180, 410}, {186, 405}, {187, 401}, {188, 403}, {208, 404}, {223, 414},
    {227, 412}, {232, 406}, {233, 419}, {245, 413}, {250, 408}, {247, 419}, {254, 411}, {255, 423},
    {257, 423}, {259, 411}, {260, 415}, {262, 427}, {274, 422}, {277, 418}, {277, 421}, {283, 421},
    {280, 422}, {284, 421}, {285, 417}, {290, 428}, {295, 423}, {295, 419}, {300, 414}, {300, 426},
    {306, 411}, {315, 422}, {315, 411}, {321, 423}, {331, 427}, {336, 417}, {342, 423}, {346, 420},
    {343, 414}, {348, 421}, {357, 422}, {360, 422}, {362, 428}, {375, 430}, {387, 417}, {389, 414},
    {393, 430}, {392, 428}, {397, 425}, {408, 426}, {409, 424}, {406, 424}, {403, 427}, {408, 430},
    {412, 428}, {412, 428}, {429, 425}, {432, 427}, {440, 428}, {441, 420}, {446, 427}, {447, 434},
    {449, 434}, {451, 427}, {450, 426}, {461, 418}, {458, 429}, {463, 428}, {466, 425}, {467, 426},
    {474, 422}, {472, 421}, {477, 421}, {476, 426}, {480, 424}, {481, 423}, {480, 424}, {485, 433},
    {483, 424}, {487, 416}, {487, 426}, {487, 420}, {489, 419}, {494, 428}, {497, 423}, {495, 427},
    {499, 436}, {502, 426}, {503, 426}, {505, 421}, {509, 430}, {507, 422}, {516, 422}, {519, 415},
    {521, 421}, {523, 419}, {527, 427}, {536, 417}, {538, 425}, {540, 414}, {548, 419}, {552, 414},
    {555, 420}, {563, 413}, {564, 424}, {565, 405}, {563, 418}, {573, 414}, {576, 428}, {579, 416},
    {584, 419}, {585, 414}, {590, 410}, {594, 417}, {597, 410}, {594, 410}, {599, 412}, {601, 404},
    {604, 415}, {608, 407}, {609, 401}, {612, 410}, {620, 418}, {619, 411}, {624, 399}, {630, 410},
    {639, 398}, {638, 404}, {649, 401}, {661, 390}, {661, 400}, {669, 402}, {670, 400}, {678, 395},
    {687, 382}, {693, 396}, {701, 388}, {718, 380}, {727, 380}, {729, 382}, {727, 383}, {739, 377},
    {742, 367}, {744, 379}, {749, 373}, {751, 372}, {755, 374}, {760, 376}, {766, 368}, {769, 366},
    {768, 366}, {776, 374}, {779, 367}, {795, 375}, {795, 364}, {798, 377}, {805, 358}, {806, 368},
    {814, 362}, {815, 359}, {814, 365}, {816, 365}, {826, 359}, {824, 365}, {826, 360}, {838, 360},
    {833, 361}, {838, 360}, {844, 363}, {849, 355}, {852, 346}, {872, 350}, {868, 359}, {872, 351},
    {874, 342}, {883, 347}, {884, 342}, {892, 347}, {894, 346}, {892, 336}, {893, 346}, {897, 344},
    {904, 336}, {909, 331}, {913, 345}, {918, 346}, {918, 339}, {923, 344}, {925, 348}, {930, 343},
    {935, 342}, {937, 350}, {944, 351}, {948, 341}, {950, 343}, {953, 342}, {964, 341}, {967, 347},
    {967, 339}, {974, 341}, {982, 344}, {993, 348}, {995, 349}, {1003, 343}, {1003, 350},
    {1014, 344}, {1011, 356}, {1022, 349}, {1026, 350}, {1027, 352}, {1030, 342}, {1034, 352},
    {1034, 364}, {1039, 350}, {1040, 355}, {1041, 345}, {1049, 352}, {1053, 362}, {1060, 356},
    {1063, 358}, {1065, 367}, {1069, 354}, {1069, 359}, {1091, 366}, {1087, 361}, {1091, 360},
    {1102, 366}, {1103, 363}, {1107, 371}, {1113, 367}, {1119, 371}, {1126, 362}, {1134, 379},
    {1153, 382}, {1155, 387}, {1161, 387}, {1161, 380}, {1170, 384}, {1170, 397}, {1169, 380},
    {1168, 390}, {1174, 398}, {1178, 390}, {1177, 393}, {1177, 389}, {1182, 394}, {1182, 394},
    {1179, 399}, {1191, 392}, {1196, 383}, {1194, 393}, {1200, 395}, {1197, 381}, {1201, 391},
    {1204, 395}, {1210, 399}, {1211, 384}, {1224, 401}, {1220, 400}, {1230, 411}, {1237, 405},
    {1236, 399}, {1239, 400}, {1245, 410}, {1242, 410}, {1251, 409}, {1250, 413}, {1256, 397},
    {1262, 402}, {1273, 409}, {1269, 401}, {1274, 404}, {1273, 407}, {1280, 419}, {1277, 417},
    {1282, 416}, {1289, 411}, {1295, 419}, {1300, 412}, {1301, 416}, {1301, 414}, {1301, 408},
    {1315, 409}, {1326, 419}, {1344, 421}, {1352, 415}, {1350, 416}, {1349, 418}, {1354, 420},
    {1354, 420}, {1359, 416}, {1367, 412}, {1371, 417}, {1372, 414}, {1370, 423}, {1376, 428},
    {1382, 416}, {1383, 423}, {1380, 427}, {1388, 418}, {1406, 428}, {1416, 427}, {1422, 425},
    {1424, 424}, {1426, 421}, {1426, 417}, {1428, 428}, {1430, 420}, {1434, 420}, {1450, 427},
    {1454, 421}, {1461, 433}, {1464, 427}, {1468, 437}, {1473, 423}, {1477, 422}, {1478, 421},
    {1481, 424}, {1489, 435}, {1495, 422}, {1496, 420}, {1500, 424}, {1518, 423}, {1522, 424},
    {1527, 426}, {1527, 428}, {1536, 422}, {1532, 421}, {1539, 425}, {1540, 419}, {1541, 418},
    {1541, 432}, {1544, 415}, {1547, 424}, {1551, 420}, {1555, 426}, {1557, 427}, {1569, 425},
    {1570, 419}, {1571, 421}, {1576, 428}, {1579, 412}, {1584, 412}, {1581, 421}, {1584, 419},
    {1586, 428}, {1595, 429}, {1594, 412}, {1596, 408}, {1599, 417}, {1602, 415}, {1608, 407},
    {1609, 413}, {1619, 411}, {1619, 413}, {1624, 414}, {1631, 416}, {1634, 409}, {1636, 398},
    {1637, 401}, {1644, 411}, {1644, 412}, {1650, 403}, {1654, 409}, {1656, 411}, {1653, 409},
    {1664, 403}, {1676, 398}, {1678, 401}, {1679, 400}, {1688, 403}, {1691, 400}, {1696, 403},
    {1694, 404}, {1699, 389}, {1696, 400}, {1700, 394}, {1702, 396}, {1707, 395}, {1706, 396},
    {1706, 397}, {1708, 394}, {1714, 391}, {1715, 391}, {1721, 391}, {1723, 386}, {1724, 395},
    {1729, 385}, {1733, 385}, {1736, 381}, {1737, 382}, {1741, 386}, {1742, 387}, {1747, 386},
    {1755, 380}, {1756, 379}, {1759, 379}, {1763, 375}, {1770, 380}, {1777, 378}, {1778, 370},
    {1790, 375}, {1791, 368}, {1797, 368}, {1800, 368}, {1800, 373}, {1805, 367}, {1807, 382},
    {1826, 368}, {1822, 377}, {1829, 364}, {1836, 363}, {1836, 366}, {1839, 367}, {1838, 366},
    {1847, 363}, {1858, 366}, {1860, 378}, {1868, 376}, {1865, 367}, {1867, 366}, {1868, 368},
    {1872, 361}, {1870, 363}, {1875, 364}, {1890, 356}, {1891, 360}, {1891, 370}, {1896, 368},
    {1898, 359}, {1897, 359}, {1907, 362}, {1913, 362}, {1918, 381}, {1924, 364}, {1925, 385},
    {1926, 373}, {1932, 377}, {1947, 363}, {1947, 374}, {1952, 366}, {1955, 368}, {1970, 382},
    {1971, 364}, {1980, 373}, {1982, 366}, {1991, 375}, {2003, 384}, {2000, 366}, {1999, 377},
    {2005, 376}, {2007, 369}, {2013, 369}, {2014, 372}, {2018, 376}, {2030, 384}, {2034, 379},
    {2042, 385},
};

// Each place serves twice in createScenery(): for the picture that flies off and for the hidden
// box that the plough is tested against.
const Vec2 kTrashPositions[View_4::kTrash] = {{1549, 432}, {1241, 404}, {810, 359}, {974, 345},
                                              {419, 423},  {571, 409},  {1811, 375}};

// The position is the foot of the trunk, because the trees are anchored at the bottom middle. The
// scale becomes the rest scale that treeSquash() returns to.
struct TreePlace {
    Vec2 position;
    float scale;
};
// Tree 0 stays at this place only during set-up; init() moves it to (70, 300) and raises it in the
// drawing order.
const TreePlace kTrees1[4] = {{{14, 186}, 1.0f}, {{941, 532}, 0.3f}, {{1084, 356}, 0.35f}, {{1906, 364}, 0.55f}};
// Tree 0 has rest scale 0, so it shows nothing while at rest. It still takes up an index, so the
// three kinds of tree can share one index from 0 to 3.
const TreePlace kTrees2[4] = {{{28, 337}, 0.0f}, {{623, 501}, 1.1f}, {{623, 501}, 1.0f}, {{1447, 425}, 1.0f}};
const TreePlace kTrees3[4] = {{{395, 424}, 0.8f}, {{808, 524}, 0.85f}, {{1021, 540}, 0.45f}, {{1608, 422}, 1.0f}};

// Rest places of the two fences in use. fenceRattle() sets them again before each shake, so an
// interrupted shake cannot leave a fence shifted.
const Vec2 kSmallFenceHome[2] = {{645, 515}, {1257, 507}};
// A place far outside the field for sprites that exist but should not be seen. The layer scrolls
// only between -1024 and 0, so nothing parked here comes into view.
const Vec2 kParked(10000, 10000);
const Vec2 kSpareSpot(10000, 1000);

// Wheel motors, radians per second (negative rolls the vehicle to the right).
const float kDriveSpeed = 15.707963f;
// Twenty times the drive speed, or 50 turns a second. It serves as a target that keeps the motors
// pushing while the tractor leaves the field; the torque given with it limits the real
// acceleration.
const float kDriveOffSpeed = 314.159271f;

const char* const kTractorBody = "tractor_body.png";
const char* const kHarvesterBody = "Harvester_Body.png";
const char* const kPut = "Crane putsound.mp3";
const char* const kGreatJob = "great job.mp3";

// The system is returned without a parent, so the caller still has to add it to a node and choose
// its depth.
ParticleSystem* makeParticles(const char* file, const Vec2& position, bool grouped)
{
    ParticleSystem* system = ParticleSystem::create(file);
    system->setPosition(position);
    if (grouped)
        system->setPositionType(ParticleSystem::PositionType::Grouped);
    return system;
}

// One leg of a lily leaf's round of the pond: a Bezier path with a scale change.
FiniteTimeAction* lilyLeg(int leg)
{
    // The legs form a closed loop: each ends where the next begins, so leg 0 ends at (1187, 76),
    // the start of leg 1. The end points are absolute, so a leaf must stand at the start of the
    // leg it is given. Three legs of 8 seconds make a round of 24 seconds, and the scales 0.95,
    // 1.0 and 0.8 match the leaves' starting scales in the same way.
    static const Vec2 c1[3] = {{1063, 54}, {1187, 76}, {1137, 16}};
    static const Vec2 c2[3] = {{1112, 100}, {1290, 18}, {1025, 29}};
    static const Vec2 end[3] = {{1187, 76}, {1137, 16}, {1063, 54}};
    static const float scale[3] = {0.95f, 1.0f, 0.8f};
    return Spawn::create(BezierTo::create(8.0f, c1[leg], c2[leg], end[leg]), ScaleTo::create(8.0f, scale[leg]));
}

}  // namespace

View_4::View_4() = default;

// The shared pointer is cleared only while it still points at this layer's overlay; a value set
// for another layer is left alone.
View_4::~View_4()
{
    // call_setting1 is not owning: it must not outlive this layer's overlay.
    if (call_setting1 == setting_overlay)
        call_setting1 = nullptr;
    // The world frees every body and joint without calling the listener.
    delete world;
    world = nullptr;
    // The listener goes after the world, because the world holds a plain pointer to it from
    // init().
    delete contact_listener;
    contact_listener = nullptr;
}

// The order matters. The scenery comes before the ground, whose body points at the front_land
// sprite, and the chassis comes before the tractor parts, which are its children. If the base
// set-up fails, nothing has been built yet and false goes back to the caller.
bool View_4::init()
{
    if (!Layer::init())
        return false;
    level_done = false;
    tractor_locked = false;
    tractor_gone = false;
    setting_overlay = LevelFrame::addCommonFrame(this, 4, 450000, true);
    call_setting1 = setting_overlay;

    world = new b2World(b2Vec2(0.0f, -15.0f));
    world->SetAllowSleeping(true);
    // Continuous collision keeps a fast body from passing through the static ground or a wall
    // within one step.
    world->SetContinuousPhysics(true);

    createScenery();
    createGround();

    // The lowest random bit picks one of the two opening lines, so each has an even chance.
    Audio::get().playEffect((random32() & 1u) ? "add seeds now.mp3" : "Comon let's plow the field.mp3");

    // The tractor starts near the left end and above the furrow line, which lies near y 400 there,
    // so it drops onto the ground once update() begins to step the world.
    car_body_create(170, 500);
    // The id of the looping sound is kept because tractorLeaves() has to stop it.
    crane_loop_id = Audio::get().playEffect("Cranesound.mp3", true);
    tractor_body_part_create();
    car_helicopter_create();

    // Together with tractor_locked being false, these two values open the ploughing branch of
    // update() and the driving by touch.
    tractor_done = false;
    tractor_active = true;
    // This tree and the left corner tree go to depth 15, in front of the vehicle at depth 5, so
    // the tractor passes behind them.
    trees1[0]->setPosition(70, 300);
    reorderChild(trees1[0], 15);
    reorderChild(left_tree, 15);

    // Box2D reports new contacts only from within Step(), so attaching the listener after the
    // bodies are built loses none of them. checkCompletion() reads what it collects.
    contact_listener = new MyContactListener();
    world->SetContactListener(contact_listener);

    // Holds the wheels still until the first touch gives them a driving speed.
    break_method();

    scheduleUpdate();
    schedule(&View_4::Effect_of_phase, 3.0f);
    // An interval of 0 means every frame, so the settings overlay keeps up with the scrolling
    // layer.
    schedule(&View_4::Setting_position, 0.0f);
    // This level reports no analytics screen.
    LevelFrame::finishSetUp(this, nullptr);
    return true;
}

// Scenery, in the order that decides what is drawn over what, and the lily leaves' round.
void View_4::createScenery()
{
    sky = SceneSupport::addSprite(this, "view_4_Sky.png", Vec2(1024, 768), 1, Vec2(0.5f, 1.0f));
    for (int k = 0; k < 4; ++k) {
        // The bottom middle anchor keeps the foot of the trunk in place when treeSquash() changes
        // the scale.
        trees2[k] = SceneSupport::addSprite(this, "View4_tree2.png", kTrees2[k].position, 1, Vec2(0.5f, 0.0f));
        trees2[k]->setScale(kTrees2[k].scale);
        trees3[k] = SceneSupport::addSprite(this, "View4_tree3.png", kTrees3[k].position, 1, Vec2(0.5f, 0.0f));
        trees3[k]->setScale(kTrees3[k].scale);
    }
    trees2[0]->setRotation(-10.0f);
    // The rest scales are read back once the sprites have their final size. treeSquash() starts
    // from them, so repeated squashes do not add up.
    for (int k = 0; k < 4; ++k)
        trees3_rest_scale[k] = Vec2(trees3[k]->getScaleX(), trees3[k]->getScaleY());

    // One system serves all trees of the third kind. It waits out of sight until treeSquash()
    // moves it to a tree and restarts it; pain_leaves does the same for the second kind.
    orange_leaves = makeParticles("OrangeLeaf.plist", kSpareSpot, true);
    addChild(orange_leaves, 1);
    pain_leaves = makeParticles("small_painLeaf_particle.plist", kParked, true);
    addChild(pain_leaves, 1);

    slopes[0] = SceneSupport::addSprite(this, "view_4_Slop-3.png", Vec2(963, 461), 1);
    slopes[1] = SceneSupport::addSprite(this, "view_4_Slop-1.png", Vec2(762, 419), 1);
    slopes[2] = SceneSupport::addSprite(this, "view_4_Slop-2.png", Vec2(1110, 426), 1);

    // There are four trees and four small fences but only two houses with shadows, hence the inner
    // test. All fences start parked; only fences 0 and 1 are given places below, and fences 2 and
    // 3 stay out of sight.
    for (int k = 0; k < 4; ++k) {
        if (k < 2) {
            house_shadows[k] = SceneSupport::addSprite(this, "view_4_House_Shadow.png", kParked, 1, Vec2(0.5f, 0.3f));
            houses[k] = SceneSupport::addSprite(this, "view_4_House.png", kParked, 1, Vec2(0.5f, 0.2f));
        }
        trees1[k] = SceneSupport::addSprite(this, "View4_tree1.png", kTrees1[k].position, 1, Vec2(0.5f, 0.0f));
        trees1[k]->setScale(kTrees1[k].scale);
        small_fences[k] = SceneSupport::addSprite(this, "view_4_Fence_small.png", kParked, 1);
    }
    houses[0]->setPosition(742, 506);
    houses[1]->setPosition(1187, 499);
    house_shadows[0]->setPosition(745, 522);
    house_shadows[1]->setPosition(1173, 522);
    house_shadows[1]->setFlipX(true);
    small_fences[0]->setPosition(kSmallFenceHome[0]);
    small_fences[0]->setFlipX(true);
    small_fences[1]->setPosition(kSmallFenceHome[1]);

    back_land = SceneSupport::addSprite(this, "view_4_Back_Land.png", Vec2(0, 221), 1, Vec2(0.0f, 0.5f));

    // kSeeds sprites of each kind are made, but only the first kSeedsPlaced seeds and kWheatPlaced
    // stems get a place on the field. Those beyond the placed counts stay hidden at the spare
    // spot, and the later loops stop at the placed counts.
    for (int i = 0; i < kSeeds; ++i) {
        seeds[i] = SceneSupport::addSprite(this, "Small_seed.png", kSpareSpot, 1);
        // The remainder runs from 0 to 180, so the angle is a whole number from -90 to 90. A
        // random value of 200, for example, leaves 19 and gives -71 degrees. The cast to int comes
        // before the subtraction, which would otherwise wrap round in unsigned arithmetic.
        seeds[i]->setRotation(static_cast<float>(static_cast<int>(random32() % 181u) - 90));
        seeds[i]->setVisible(false);
        // The anchor on the lower edge makes a stem grow upwards from the ground when growWheat()
        // scales it from 0 to 1.
        wheat[i] = SceneSupport::addSprite(this, "Wheat_Big.png", kSpareSpot, 1, Vec2(0.2f, 0.0f));
        wheat[i]->setVisible(false);
    }
    for (int i = 0; i < kSeedsPlaced; ++i)
        seeds[i]->setPosition(kSeedPositions[i][0], kSeedPositions[i][1]);
    for (int i = 0; i < kWheatPlaced; ++i)
        wheat[i]->setPosition(kWheatPositions[i][0], kWheatPositions[i][1]);

    for (int k = 0; k < kTrash; ++k) {
        char picture[32];
        // There are six pictures for seven pieces: k 0 to 5 use pictures 1 to 6, and k 6 uses
        // picture 3 again.
        std::snprintf(picture, sizeof picture, "trash_dust_%d.png", k < 6 ? k + 1 : 3);
        trash[k] = SceneSupport::addSprite(this, picture, kTrashPositions[k], 1);
    }
    for (int k = 0; k < kTrash; ++k) {
        // The box is separate from the picture so that update() can move it away at the first hit
        // while the picture still plays its flight.
        trash_boxes[k] = SceneSupport::addSprite(this, "dust_dummy.png", kTrashPositions[k], 1);
        trash_boxes[k]->setVisible(false);
    }

    front_land = SceneSupport::addSprite(this, "view_4_Front_Land.png", Vec2(1024, 220), 1);
    front_grass = SceneSupport::addSprite(this, "view_4_Front_grass_land.png", Vec2(1024, 0), 1, Vec2(0.5f, 0.0f));
    left_tree = SceneSupport::addSprite(this, "view_4_Left_tree.png", Vec2(0, 768), 1, Vec2(0.0f, 1.0f));
    right_tree = SceneSupport::addSprite(this, "view_4_Right_tree.png", Vec2(2048, 768), 1, Vec2(1.0f, 1.0f));
    fence = SceneSupport::addSprite(this, "view_4_Fence.png", Vec2(0, 200), 1, Vec2(0.0f, 0.5f));
    pig = SceneSupport::addSprite(this, "pig.png", Vec2(328, 65), 1, Vec2(0.6f, 0.1f));
    stone = SceneSupport::addSprite(this, "view_4_Stone.png", Vec2(835, 76), 1);
    frog = SceneSupport::addSprite(this, "view_4_Frog.png", Vec2(814, 100), 1, Vec2(0.4f, 0.1f));
    pond = SceneSupport::addSprite(this, "Pond.png", Vec2(1138, 51), 1);
    // These places and the scales below must match the starts of the legs in lilyLeg(), or the
    // leaves would jump when their round repeats. Leaf 1, for example, runs legs 1, 2 and 0 and is
    // back at (1187, 76) with scale 0.95.
    const Vec2 lilyStart[3] = {{1063, 54}, {1187, 76}, {1137, 16}};
    const float lilyScale[3] = {0.8f, 0.95f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        lily_leaves[k] = SceneSupport::addSprite(this, "Leaf.png", lilyStart[k], 1);
        lily_leaves[k]->setScale(lilyScale[k]);
    }
    sheep = SceneSupport::addSprite(this, "Sheep.png", Vec2(1834, 76), 1, Vec2(0.75f, 0.15f));
    view_back = SceneSupport::addSprite(this, "view_4_Back.png", Vec2(117, 512), 1);
    view_back->setRotation(-10.0f);
    // The back half is at depth 1 and this front half at depth 10, so a vehicle at depth 5 is
    // drawn between them.
    view_front = SceneSupport::addSprite(this, "view_4_Front.png", Vec2(117, 508), 10);
    view_front->setRotation(-10.0f);

    // Each leaf starts its round at the leg that leaves its own place.
    for (int k = 0; k < 3; ++k) {
        lily_leaves[k]->runAction(RepeatForever::create(
            Sequence::create(lilyLeg(k), lilyLeg((k + 1) % 3), lilyLeg((k + 2) % 3))));
    }
    // Read after createScenery() has set the scales, for the same use as the rest scales of the
    // third kind.
    for (int k = 0; k < 4; ++k) {
        trees1_rest_scale[k] = Vec2(trees1[k]->getScaleX(), trees1[k]->getScaleY());
        trees2_rest_scale[k] = Vec2(trees2[k]->getScaleX(), trees2[k]->getScaleY());
    }
}

// The ground and the left wall.
void View_4::createGround()
{
    // Besides closing the field, this wall is the harvester's finish: checkCompletion() waits for
    // the front axle to touch it. SetAsBox() takes half sizes, so the wall is 2 metres wide and 50
    // metres high.
    left_wall_def.type = b2_staticBody;
    left_wall_def.position.Set(30.0f / kPtm, 478.0f / kPtm);
    left_wall_body = world->CreateBody(&left_wall_def);
    b2PolygonShape wallBox;
    wallBox.SetAsBox(1.0f, 25.0f);
    const b2FixtureDef wallFixture = PhysicsSupport::sceneryFixture(&wallBox, 0);
    left_wall_body->CreateFixture(&wallFixture);

    ground_def.type = b2_staticBody;
    // This must be the same place as that of the front_land sprite. syncBodies() copies the body's
    // position to the sprite every frame, so a different value here would shift the picture.
    ground_def.position.Set(1024.0f / kPtm, 220.0f / kPtm);
    ground_def.userData.pointer = reinterpret_cast<uintptr_t>(front_land);
    ground_body = world->CreateBody(&ground_def);
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile("Front_Land.plist");
    GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(ground_body, "view_4_Front_Land");
    for (b2Body* body : {left_wall_body, ground_body}) {
        body->SetEnabled(true);
        body->SetFixedRotation(false);
    }
}

// Cancels the scrolling for the overlay: with the layer at x -700 the overlay goes to 700 and
// stays fixed on the screen. The pointer is tested because the destructor can set it to null.
void View_4::Setting_position(float)
{
    if (call_setting1)
        call_setting1->setPosition(0.0f - getPositionX(), 0.0f);
}

void View_4::Redirect_scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}

// ---- vehicles ----

void View_4::car_body_create(float x, float y)
{
    // Builds one vehicle from five bodies: a chassis, two axles fixed to it and a wheel hinged to
    // each axle. It is used for both the tractor and the harvester, so harvester_mode must be set
    // before the call. It overwrites the body, joint and sprite members; tractorLeaves() therefore
    // destroys the tractor's bodies and joints before the second call.
    Audio::get().playEffect(kPut);

    chassis_picture = Sprite::create(kTractorBody);
    chassis_sprite = Sprite::createWithTexture(chassis_picture->getTexture());
    chassis_sprite->setPosition(x, y);
    // The tag lets syncBodies() tell the chassis from the other sprites and apply the tilt limit
    // to it alone.
    addChild(chassis_sprite, 5, kChassisTag);
    chassis_sprite->setOpacity(255);

    b2BodyDef chassisDef;
    chassisDef.type = b2_dynamicBody;
    chassisDef.position.Set(x / kPtm, y / kPtm);
    // This link is how syncBodies() finds the sprite to move. The axles get no such link, as they
    // have no picture.
    chassisDef.userData.pointer = reinterpret_cast<uintptr_t>(chassis_sprite);
    chassis_body = world->CreateBody(&chassisDef);
    b2PolygonShape chassisBox;
    chassisBox.SetAsBox(2.6875f, 1.734375f);
    b2FixtureDef chassisFixture;
    chassisFixture.shape = &chassisBox;
    chassisFixture.density = 0.1f;
    chassisFixture.friction = 0.6f;
    chassisFixture.restitution = 0.0f;
    chassisFixture.filter.categoryBits = 1;
    chassisFixture.filter.maskBits = 0xFFFF;
    // Fixtures that share a negative group never collide with each other, whatever their masks
    // say. All five parts use -1, so they can overlap without pushing one another apart, while the
    // full mask lets them meet the ground and the walls.
    chassisFixture.filter.groupIndex = -1;
    chassis_body->CreateFixture(&chassisFixture);
    // The chassis falls at 30 metres per second squared instead of the world's 15, which presses
    // the vehicle down on its wheels.
    chassis_body->SetGravityScale(2.0f);

    // The axles are tilted boxes off the body origin; which side is front follows the facing.
    const float kAxleAngle = 1.0471976f;
    // The offsets are in metres from the chassis centre. The tractor faces right and has its front
    // axle at x 1.5625; the harvester faces left and has it at -2.34375.
    const b2Vec2 frontCentre = harvester_mode ? b2Vec2(-2.34375f, -0.35436706131736295f)
                                              : b2Vec2(1.5625f, -0.510617061317363f);
    const b2Vec2 backCentre = harvester_mode ? b2Vec2(1.25f, -0.19811706131736295f)
                                             : b2Vec2(-0.625f, -0.19811706131736295f);
    b2BodyDef axleDef;
    axleDef.type = b2_dynamicBody;
    // Box2D puts a group of joined bodies to sleep only if all of them allow it, so this keeps the
    // whole vehicle awake.
    axleDef.allowSleep = false;
    // Both axle bodies have their origin on the chassis centre; the offset is in their shape.
    // Their fixture must therefore be created before GetWorldCenter() is read, since without mass
    // that call gives the origin and the joint and wheel would end up at the chassis centre.
    axleDef.position = chassis_body->GetPosition();
    b2PolygonShape axleBox;
    b2FixtureDef axleFixture;
    axleFixture.shape = &axleBox;
    axleFixture.density = 0.1f;
    axleFixture.friction = 0.9f;
    axleFixture.restitution = 0.0f;
    axleFixture.filter.categoryBits = 1;
    axleFixture.filter.maskBits = 0xFFFF;
    axleFixture.filter.groupIndex = -1;

    axleBox.SetAsBox(1.875f, 0.3125f, frontCentre, -kAxleAngle);
    front_axle_body = world->CreateBody(&axleDef);
    front_axle_body->CreateFixture(&axleFixture);
    b2PrismaticJointDef axleJoint;
    // The axis is a unit vector along the long side of the tilted box: 60 degrees from the
    // horizontal, leaning left here and right for the back axle.
    axleJoint.Initialize(chassis_body, front_axle_body, front_axle_body->GetWorldCenter(),
                         b2Vec2(-0.5f, 0.8660254f));
    // Lower and upper limits of 0 lock the slide, so the axle is fixed to the chassis. The motor
    // has no force and adds nothing.
    axleJoint.enableLimit = true;
    axleJoint.lowerTranslation = 0.0f;
    axleJoint.upperTranslation = 0.0f;
    axleJoint.enableMotor = true;
    axleJoint.maxMotorForce = 0.0f;
    axleJoint.motorSpeed = 0.0f;
    front_axle_joint = static_cast<b2PrismaticJoint*>(world->CreateJoint(&axleJoint));

    // The box is reused, which works because CreateFixture() copies the shape. axleFixture still
    // points at it, so the new size must be set before the next CreateFixture().
    axleBox.SetAsBox(1.875f, 0.3125f, backCentre, kAxleAngle);
    back_axle_body = world->CreateBody(&axleDef);
    back_axle_body->CreateFixture(&axleFixture);
    // Initialize() changes only the bodies, anchors, axis and reference angle. The limits and
    // motor values set for the front axle stay in force.
    axleJoint.Initialize(chassis_body, back_axle_body, back_axle_body->GetWorldCenter(),
                         b2Vec2(0.5f, 0.8660254f));
    back_axle_joint = static_cast<b2PrismaticJoint*>(world->CreateJoint(&axleJoint));

    front_tire_picture = Sprite::create("front_Tire.png");
    front_wheel_sprite = Sprite::createWithTexture(front_tire_picture->getTexture());
    // No position is given here: syncBodies() puts both wheel sprites on their bodies after the
    // next physics step.
    addChild(front_wheel_sprite, 5);
    front_wheel_sprite->setOpacity(255);
    back_tire_picture = Sprite::create("back_Tire.png");
    back_wheel_sprite = Sprite::createWithTexture(back_tire_picture->getTexture());
    addChild(back_wheel_sprite, 5);
    back_wheel_sprite->setOpacity(255);

    b2BodyDef wheelDef;
    wheelDef.type = b2_dynamicBody;
    b2CircleShape wheelCircle;
    b2FixtureDef wheelFixture;
    wheelFixture.shape = &wheelCircle;
    wheelFixture.density = 0.3f;
    wheelFixture.friction = 0.5f;
    wheelFixture.restitution = 0.0f;
    wheelFixture.filter.categoryBits = 1;
    wheelFixture.filter.maskBits = 0xFFFF;
    wheelFixture.filter.groupIndex = -1;

    // The wheel sits near the lower end of its axle. For the tractor this puts the front wheel
    // 1.5625 + 0.390625 = 1.953125 metres right of the chassis centre, and the back wheel 0.625 +
    // 0.234375 = 0.859375 metres left of it.
    wheelDef.position = front_axle_body->GetWorldCenter() + b2Vec2(0.390625f, -1.2178482f);
    wheelDef.userData.pointer = reinterpret_cast<uintptr_t>(front_wheel_sprite);
    front_wheel_body = world->CreateBody(&wheelDef);
    // wheelFixture points at this circle, so the radius has to be set before each CreateFixture():
    // 21 units for the front wheel, 30 for the back one.
    wheelCircle.m_radius = 21.0f / kPtm;
    front_wheel_body->CreateFixture(&wheelFixture);

    wheelDef.position = back_axle_body->GetWorldCenter() + b2Vec2(-0.234375f, -1.2178482f);
    wheelDef.userData.pointer = reinterpret_cast<uintptr_t>(back_wheel_sprite);
    back_wheel_body = world->CreateBody(&wheelDef);
    wheelCircle.m_radius = 30.0f / kPtm;
    back_wheel_body->CreateFixture(&wheelFixture);

    b2RevoluteJointDef wheelJoint;
    // The hinge is at the wheel's own centre, so the wheel spins without wobbling. The motor is
    // enabled with no torque, which leaves it free to roll until setWheelMotors() supplies values.
    wheelJoint.Initialize(front_axle_body, front_wheel_body, front_wheel_body->GetWorldCenter());
    wheelJoint.enableLimit = false;
    wheelJoint.enableMotor = true;
    wheelJoint.motorSpeed = 0.0f;
    wheelJoint.maxMotorTorque = 0.0f;
    front_wheel_joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&wheelJoint));
    wheelJoint.Initialize(back_axle_body, back_wheel_body, back_wheel_body->GetWorldCenter());
    back_wheel_joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&wheelJoint));

    // Turns the picture to the left, to agree with the mirrored axle offsets chosen above.
    if (harvester_mode)
        chassis_sprite->setFlipX(true);
}

// The visible parts are children of the chassis sprite and so move and tilt with it. The probes
// are children of the layer, because their boxes are compared with those of trash and seeds, which
// are in layer space. car_body_create() must have run first.
void View_4::tractor_body_part_create()
{
    const Size s = chassis_sprite->getContentSize();
    const float w = s.width, h = s.height;

    plough = SceneSupport::addSprite(chassis_sprite, "plougher.png", Vec2(w / 1.2f, h / 3.5f), 15, Vec2(0.08f, 0.84f));
    // Rocks the plough between 0 and 10 degrees, one swing a second, without end.
    plough->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.5f, 0.0f), RotateTo::create(0.5f, 10.0f))));
    // A hidden twin with the same picture and anchor. update() copies the plough's place and angle
    // to it, so its bounding box is the plough's box in layer space.
    plough_probe = SceneSupport::addSprite(this, "plougher.png", Vec2(), 15, Vec2(0.08f, 0.84f));
    plough_probe->setVisible(false);
    silencer = SceneSupport::addSprite(chassis_sprite, "tractor_silencer.png", Vec2(w / 9.0f, h / 3.5f), 15,
                                       Vec2(0.5f, 0.0f));
    feed_particles = makeParticles("feed_par.plist", Vec2(w / 70.0f - 10.0f, h * 0.125f), false);
    chassis_sprite->addChild(feed_particles, 15);
    pump = SceneSupport::addSprite(chassis_sprite, "tractorpump.png", Vec2(w / 9.0f, h / 3.5f), 15, Vec2(0.9f, 0.85f));
    // Drawn, but its picture is see-through: only its box counts.
    seed_probe = SceneSupport::addSprite(this, "tarctor_hide.png", Vec2(3000, 384), 15);
}

// Dresses the chassis that car_body_create() has just built as a harvester, so it must be called
// after it. The parts share depth 15, so the order of the calls decides what is drawn over what:
// back stand, silencer, second body, cutter, front stand.
void View_4::Harveste_body_part_create()
{
    harvester_loop_id = Audio::get().playEffect("tractoersound.mp3", true);
    // The sprite keeps the tractor picture's size.
    chassis_sprite->setTexture(TextureCache::get().addImage(kHarvesterBody));
    const Size s = chassis_sprite->getContentSize();
    const float w = s.width, h = s.height;

    // The negative divisor puts the part left of the sprite's edge, ahead of the harvester, which
    // faces left. The cutter below works the same way: on a sprite 290 wide it would be at x -50.
    cutter_stand_back = SceneSupport::addSprite(chassis_sprite, "Harvester_cutter_stand_back.png",
                                  Vec2(w / -22.0f, h * 0.25f), 15);
    harvester_silencer =
        SceneSupport::addSprite(chassis_sprite, "Harvester_Silencer.png", Vec2(w / 2.9f, h / 1.4f), 15);
    // The body drawn again over the back stand and the silencer.
    harvester_overlay = Sprite::createWithTexture(chassis_picture->getTexture());
    harvester_overlay->setPosition(w / 2.0f, h / 2.0f);
    harvester_overlay->setFlipX(true);
    harvester_overlay->setTexture(TextureCache::get().addImage(kHarvesterBody));
    chassis_sprite->addChild(harvester_overlay, 15);
    cutter = SceneSupport::addSprite(chassis_sprite, "Harvester_cutter.png", Vec2(w / -5.8f, h * 0.125f), 15);
    cutter->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    // The probe follows the cutter's place but not its spin, so its box keeps one size while the
    // cutter turns.
    cutter_probe = SceneSupport::addSprite(this, "Harvester_cutter.png", kSpareSpot, 15);
    cutter_probe->setVisible(false);
    cutter_stand_front = SceneSupport::addSprite(chassis_sprite, "Harvester_cutter_stand_front.png",
                                   Vec2(w / -25.0f, h / 5.5f), 15);
}

// Built at the start but kept beyond the field's right end at x 2200 until tractorLeaves() flies
// it in. The rain and its probe wait off the left side until start_water_tag() brings them
// together with it.
void View_4::car_helicopter_create()
{
    rain_particles = makeParticles("helicopter_particle.plist", Vec2(-500, 384), false);
    addChild(rain_particles, 50);
    helicopter = SceneSupport::addSprite(this, "helicopter.png", Vec2(2200, 384), 50);
    // Anchored at its top edge, the probe hangs down from the helicopter, so its box covers the
    // area under it where wheat can grow.
    rain_probe = SceneSupport::addSprite(this, "helicopter_hide.png", Vec2(-500, 384), 50, Vec2(0.5f, 1.0f));

    big_rotor = SceneSupport::addSprite(helicopter, "big-wing-1.png", Vec2(), 50);
    big_rotor_animation = Animation::createWithFiles({"big-wing-2.png", "big-wing-3.png"}, 0.05f);
    big_rotor->runAction(RepeatForever::create(Animate::create(big_rotor_animation.get())));
    small_rotor = SceneSupport::addSprite(helicopter, "small-wing-3.png", Vec2(), 50);
    small_rotor_animation = Animation::createWithFiles({"small-wing-2.png", "small-wing-1.png"}, 0.05f);
    small_rotor->runAction(RepeatForever::create(Animate::create(small_rotor_animation.get())));

    // The rotors were added at (0, 0); this call gives them their places, so both must exist
    // before it.
    faceHelicopter(false);
}

// Each facing has its own rotor places. On a hull 320 wide the big rotor is at x 200 when facing
// right and about 107 when facing left, and the tail rotor moves from x 16 to x 320.
void View_4::faceHelicopter(bool right)
{
    const Size s = helicopter->getContentSize();
    const float hw = s.width, hh = s.height;
    helicopter->setFlipX(!right);
    big_rotor->setFlipX(!right);
    // The tail rotor is never mirrored.
    if (right) {
        big_rotor->setPosition(hw / 1.6f, hh);
        small_rotor->setPosition(hw / 20.0f, hh / 1.6f);
    } else {
        big_rotor->setPosition(hw / 3.0f, hh);
        small_rotor->setPosition(hw, hh / 1.6f);
    }
}

// The torque decides how firmly a speed is enforced: 0 lets the wheels roll freely, a small value
// with speed 0 slows them gently, and a large one holds them.
void View_4::setWheelMotors(float frontSpeed, float frontTorque, float backSpeed, float backTorque)
{
    // Between the tractor leaving and the harvester there is no vehicle to drive.
    if (!front_wheel_joint || !back_wheel_joint)
        return;
    front_wheel_joint->SetMotorSpeed(frontSpeed);
    front_wheel_joint->SetMaxMotorTorque(frontTorque);
    back_wheel_joint->SetMotorSpeed(backSpeed);
    back_wheel_joint->SetMaxMotorTorque(backTorque);
}

void View_4::Accelerate_method()
{
    setWheelMotors(-kDriveSpeed, 7.0f, -kDriveSpeed, 11.0f);
}

// Uses about twice the torque of Accelerate_method(). This is the way back for the tractor but the
// working direction for the harvester, which drives left.
void View_4::Reverse_method()
{
    setWheelMotors(kDriveSpeed, 15.0f, kDriveSpeed, 22.0f);
}

// A target speed of 0 with high torque works as a firm brake, unlike the weak slowing used when a
// finger is lifted.
void View_4::break_method()
{
    setWheelMotors(0.0f, 200.0f, 0.0f, 200.0f);
}

// ---- frame loop and steps ----

void View_4::cameraRule()
{
    if (!chassis_sprite)
        return;
    // Keeps the vehicle in the middle of the 1024 wide window but stops at the field's ends. A
    // chassis at x 1000 gives -488; at 300 the result 212 becomes 0, and at 1800 the result -1288
    // becomes -1024.
    setPositionX(std::clamp(512.0f - chassis_sprite->getPositionX(), -1024.0f, 0.0f));
}

// The rectangle tests come first and use the poses left by the previous frame. Then the world is
// stepped, the sprites are synchronised, and the contacts from that step are checked for the end
// of the level.
void View_4::update(float dt)
{
    setPositionY(0.0f);
    // The map shows the button when it is built; a level on its way out must not hide it again.
    if (!LevelFrame::isLeaving(this))
        demoClass::ZULPromotion_HideMoreButton();

    if (harvester_mode && chassis_sprite && cutter && cutter_probe) {
        cameraRule();
        // Takes the cutter's place from chassis space through world space into layer space, the
        // space of the wheat, and moves it 10 units right.
        cutter_probe->setPosition(
            convertToNodeSpace(chassis_sprite->convertToWorldSpace(cutter->getPosition())) + Vec2(10, 0));
        const Rect probe = cutter_probe->getBoundingBox();
        // Wheat 0 to 3 are never cut.
        for (int i = 4; i < kWheatPlaced; ++i) {
            Sprite* w = wheat[i];
            // A cut stem stays visible while its opacity falls, so wheat_cut is what stops it from
            // being cut again in the following frames. Stems that are hidden or not fully opaque
            // are skipped as well.
            if (wheat_cut[i] || !w->isVisible() || w->getOpacity() != 255 ||
                !probe.intersectsRect(w->getBoundingBox()))
                continue;
            wheat_cut[i] = true;
            // Stem 100 stands at x 1119, a little right of the middle, so the cheer comes about
            // halfway through the harvest, and only once.
            if (i == 100 && !wow_played) {
                wow_played = true;
                Audio::get().playEffect("Wow.mp3");
            }
            // With unitRandom() between 0 and 1, a stem drifts up to 20 units to either side,
            // jumps 20 to 30 units high and turns up to 300 degrees either way. Three draws of
            // 0.25 give -10, 22.5 and -150.
            const float dx = static_cast<float>(SceneSupport::unitRandom() * 40.0 - 20.0);
            const float height = static_cast<float>(SceneSupport::unitRandom() * 10.0 + 20.0);
            const float turn = static_cast<float>(SceneSupport::unitRandom() * 600.0 - 300.0);
            w->runAction(Spawn::create(JumpBy::create(3.0f, Vec2(dx, 0), height, 1),
                                       RotateBy::create(3.0f, turn), FadeOut::create(3.0f)));
        }
    }

    // The ploughing stage. start_water_tag() sets tractor_locked, which closes this branch for the
    // rest of the level.
    if (tractor_active && !tractor_locked && chassis_sprite && plough && plough_probe && seed_probe) {
        plough_probe->setPosition(
            convertToNodeSpace(chassis_sprite->convertToWorldSpace(plough->getPosition())) + Vec2(10, 0));
        // The plough's angle is relative to the chassis, so both angles are added to get the one
        // in layer space.
        plough_probe->setRotation(plough->getRotation() + chassis_sprite->getRotation());
        // Beyond x 1950 the tractor drives off on its own. The speed is set again each frame
        // before the step, so a touch cannot hold it back until tractorLeaves() takes over at
        // 2024.
        if (!tractor_gone && chassis_sprite->getPositionX() > 1950.0f && !tractor_done)
            setWheelMotors(-kDriveOffSpeed, 35.0f, -kDriveOffSpeed, 35.0f);
        const Rect probe = plough_probe->getBoundingBox();
        for (int k = 0; k < kTrash; ++k) {
            if (!probe.intersectsRect(trash_boxes[k]->getBoundingBox()))
                continue;
            // Moving the box far away lets each piece be hit only once.
            trash_boxes[k]->setPosition(100000, 100000);
            // Two actions run together: this one lifts the piece by 300, then drops it while it
            // shrinks to nothing, and the next one pulls it 300 to the left.
            trash[k]->runAction(Sequence::create(
                MoveBy::create(0.5f, Vec2(50, 300)),
                Spawn::create(MoveBy::create(0.5f, Vec2(0, -300)), ScaleTo::create(0.5f, 0.0f))));
            trash[k]->runAction(MoveBy::create(1.0f, Vec2(-300, 0)));
            // Kicks the plough up. The endless rocking runs on beside it and takes it back to
            // between 0 and 10 degrees.
            plough->runAction(RotateBy::create(0.3f, -90.0f));
            Audio::get().playEffect("Crane picksound.mp3");
        }
        // The sower's box trails 100 units behind the chassis centre, so seeds appear behind the
        // tractor as it drives right. Once shown, a seed stays visible even if the tractor backs
        // up.
        seed_probe->setPosition(chassis_sprite->getPositionX() - 100.0f, chassis_sprite->getPositionY());
        const Rect sower = seed_probe->getBoundingBox();
        for (int i = 0; i < kSeedsPlaced; ++i) {
            if (!seeds[i]->isVisible() && sower.intersectsRect(seeds[i]->getBoundingBox()))
                seeds[i]->setVisible(true);
        }
        if (!tractor_gone)
            cameraRule();
    }

    if (tractor_done && !watering_done)
        helicopterStep();

    // This must come before Step(), and outside any contact callback, because it destroys bodies,
    // which Box2D does not allow while it is stepping.
    if (!tractor_gone && chassis_sprite && chassis_sprite->getPositionX() > 2024.0f && !tractor_done)
        tractorLeaves();

    // The solver runs 12 velocity and 3 position iterations per step.
    world->Step(dt, 12, 3);
    syncBodies();

    if (harvester_mode && !level_done)
        checkCompletion();
}

void View_4::helicopterStep()
{
    // Counted afresh each frame from the visible stems. growWheat() shows a stem before its delay
    // and growth, so a stem counts from the moment the rain reaches it.
    grown_count = 0;
    for (int i = 0; i < kWheatPlaced; ++i)
        grown_count += wheat[i]->isVisible() ? 1 : 0;

    // From the 71st stem on, the view moves to the right half, once only. Touches are off during
    // this second, and Touch_on() turns them on again at the end of the helicopter's own move.
    if (grown_count > 70 && !field_panned) {
        setTouchEnabled(false);
        runAction(MoveTo::create(1.0f, Vec2(-1024, 0)));
        helicopter->runAction(
            Sequence::create(MoveBy::create(1.0f, Vec2(512, 0)), CallFunc::create(this, &View_4::Touch_on)));
        field_panned = true;
        faceHelicopter(true);
    }

    // At 151 stems the watering counts as finished. Setting watering_done keeps update() from
    // entering here again, and helicopter_gone stops the helicopter from being picked up while it
    // flies away.
    if (grown_count > 150) {
        watering_done = true;
        Audio::get().playEffect((random32() & 1u) ? "your crops have grown so well.mp3"
                                                 : "your plants have grown so well.mp3");
        // Ends a pan that may still be running, so it does not compete with the 5 second move
        // below, whose end starts the harvester stage.
        stopAllActions();
        helicopter_held = false;
        helicopter_gone = true;
        rain_particles->setPosition(100000, 10000);
        Audio::get().stopEffect(rain_loop_id);
        runAction(Sequence::create(MoveTo::create(5.0f, Vec2(-1024, 0)),
                                   CallFunc::create(this, &View_4::Harvester_View_Start)));
        // The flight is longer, 2100 instead of 1100, when the view is already at the right end.
        // The sign follows the way the helicopter faces, so it does not fly backwards.
        float d = getPositionX() < -1020.0f ? 2100.0f : 1100.0f;
        if (helicopter->isFlipX())
            d = -d;
        helicopter->runAction(MoveBy::create(20.0f, Vec2(d, 0)));
        for (int i = 0; i < kSeedsPlaced; ++i)
            seeds[i]->runAction(FadeOut::create(0.5f));
        // The stems the rain missed grow now without delay. They need one second, and the
        // harvester comes after five, so it finds every placed stem standing.
        for (int i = 0; i < kWheatPlaced; ++i) {
            if (!wheat[i]->isVisible())
                growWheat(wheat[i], 0.0f);
        }
    }
}

// Making the stem visible at scale 0 marks it as taken, so touchesMoved() does not start it a
// second time during the delay. With a delay of 0.5 it is full size after 1.5 seconds, having
// leaned to 30 degrees and back while it grew.
void View_4::growWheat(Sprite* w, float delay)
{
    w->setScale(0.0f);
    w->setVisible(true);
    FiniteTimeAction* grow = ScaleTo::create(1.0f, 1.0f);
    FiniteTimeAction* sway = Sequence::create(RotateTo::create(0.5f, 30.0f), RotateTo::create(0.5f, 0.0f));
    if (delay > 0.0f) {
        grow = Sequence::create(DelayTime::create(delay), grow);
        sway = Sequence::create(DelayTime::create(delay), sway);
    }
    w->runAction(grow);
    w->runAction(sway);
}

// Ends the ploughing stage: it frees the tractor's bodies and joints and pans back to the left
// while the helicopter flies in. The sprites are left for start_water_tag() to park.
void View_4::tractorLeaves()
{
    Audio& audio = Audio::get();
    audio.stopEffect(crane_loop_id);
    audio.playEffect(kPut);
    audio.playEffect(kGreatJob);
    helicopter_loop_id = audio.playEffect("Helicoptersound.mp3", true);
    // No frames are processed during the pan. start_water_tag() schedules update() again 2.2
    // seconds later.
    unscheduleUpdate();
    setTouchEnabled(false);
    tractor_gone = true;
    tractor_active = false;
    tractor_done = true;
    chassis_sprite->stopAllActions();

    // Joints first: destroying a body would free its joints under the kept pointers.
    auto destroyJoint = [this](auto*& joint) {
        if (joint)
            world->DestroyJoint(joint);
        joint = nullptr;
    };
    // The joint pointers are set to null as well, which is what setWheelMotors() tests to see
    // whether there is a vehicle to drive.
    destroyJoint(front_axle_joint);
    destroyJoint(back_axle_joint);
    destroyJoint(front_wheel_joint);
    destroyJoint(back_wheel_joint);
    // The list holds the addresses of the members, so each one can be set to null after its body
    // is gone.
    for (b2Body** body : {&chassis_body, &front_wheel_body, &back_wheel_body, &front_axle_body, &back_axle_body}) {
        if (*body)
            world->DestroyBody(*body);
        *body = nullptr;
    }

    // Takes the same 2 seconds as the pan below, so the view travels left along with the
    // helicopter.
    helicopter->runAction(MoveTo::create(2.0f, Vec2(100, 600)));
    stopAllActions();
    setPositionX(-1024.0f);
    runAction(Sequence::create(MoveTo::create(2.0f, Vec2(0, 0)), DelayTime::create(0.2f),
                               CallFunc::create(this, &View_4::start_water_tag)));
}

// Bodies without a sprite, such as the left wall and the axles, are skipped. Called after Step(),
// because SetTransform() must not be used while the world is stepping.
void View_4::syncBodies()
{
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        Sprite* sprite = PhysicsSupport::spriteOf(b);
        if (!sprite)
            continue;
        const b2Vec2 p = b->GetPosition();
        sprite->setPosition(p.x * kPtm, p.y * kPtm);
        // Box2D turns counterclockwise in radians and the sprites clockwise in degrees, hence the
        // sign and the factor: 0.5 radians becomes about -28.6 degrees.
        sprite->setRotation(-1.0f * b->GetAngle() * 57.29578f);
        if (sprite->getTag() != kChassisTag)
            continue;
        // The chassis never tilts beyond 45 degrees either way.
        if (sprite->getRotation() > 45.0f)
            sprite->setRotation(44.0f);
        else if (sprite->getRotation() < -45.0f)
            sprite->setRotation(-44.0f);
        // Writes the limited pose back to the body, so the physics obeys the limit too. A body at
        // -0.9 radians gives a sprite angle of 51.6 degrees, which is cut to 44 and returned as
        // about -0.768 radians.
        b->SetTransform(b2Vec2(sprite->getPositionX() / kPtm, sprite->getPositionY() / kPtm),
                        -sprite->getRotation() * 0.017453292f);
    }
}

void View_4::checkCompletion()
{
    if (!contact_listener || !left_wall_body || !front_axle_body)
        return;
    const b2Fixture* wall = left_wall_body->GetFixtureList();
    const b2Fixture* axle = front_axle_body->GetFixtureList();
    for (const MyContact& c : contact_listener->contacts) {
        // Either order: which fixture a contact reports first is the library's choice.
        const bool met = (c.fixtureA == wall && c.fixtureB == axle) || (c.fixtureA == axle && c.fixtureB == wall);
        if (!met)
            continue;
        // Keeps update() from calling this again, so the sounds, the burst and the scene change
        // are started once.
        level_done = true;
        setTouchEnabled(false);
        Audio::get().playEffect(kGreatJob);
        Audio::get().stopEffect(harvester_loop_id);
        success_particles = ParticleSystem::create("puzzleSuccess.plist");
        success_particles->setScale(1.0f);
        success_particles->setPosition(512, 384);
        addChild(success_particles, 10000);
        Audio::get().playEffect("VIEW_DONEParticle 2.mp3");
        scheduleOnce(&View_4::Redirect_scene, 2.5f);
        return;
    }
}

// Starts the watering stage after the pan and restarts update(), which tractorLeaves() had
// stopped.
void View_4::start_water_tag()
{
    setTouchEnabled(true);
    if (chassis_sprite) {
        chassis_sprite->stopAllActions();
        // The tractor's bodies are gone, so syncBodies() no longer moves these sprites and they
        // stay parked. car_body_create() makes new ones for the harvester.
        chassis_sprite->setPosition(kParked);
    }
    if (front_wheel_sprite)
        front_wheel_sprite->setPosition(kParked);
    if (back_wheel_sprite)
        back_wheel_sprite->setPosition(kParked);
    watering_started = true;
    tractor_locked = true;
    // This has to stay true: it lets update() run helicopterStep(), and it keeps tractorLeaves()
    // from running again, since the parked chassis sprite at x 10000 is past the limit of 2024.
    tractor_done = true;
    tractor_active = true;
    tractor_gone = false;
    stopAllActions();
    setPositionX(0.0f);
    helicopter->stopAllActions();
    rain_loop_id = Audio::get().playEffect("Helicopter with rainsound.mp3", true);
    helicopter->setPosition(100, 600);
    // Rain and probe are not children of the helicopter, so they must be moved with it here and in
    // touchesMoved().
    rain_particles->setPosition(helicopter->getPosition());
    rain_probe->setPosition(helicopter->getPosition());
    Audio::get().playEffect("spinkle the water.mp3");
    scheduleUpdate();
}

void View_4::Harvester_View_Start()
{
    // The right wall is built only now, because earlier it would have stood in the way of the
    // tractor leaving past x 2024.
    right_wall_def.type = b2_staticBody;
    right_wall_def.position.Set(2100.0f / kPtm, 478.0f / kPtm);
    right_wall_body = world->CreateBody(&right_wall_def);
    b2PolygonShape wallBox;
    wallBox.SetAsBox(1.0f, 25.0f);
    const b2FixtureDef wallFixture = PhysicsSupport::sceneryFixture(&wallBox, 0);
    right_wall_body->CreateFixture(&wallFixture);
    right_wall_body->SetEnabled(true);
    right_wall_body->SetFixedRotation(false);

    Audio::get().stopEffect(helicopter_loop_id);

    // Must be set before car_body_create(), which reads it to choose the mirrored axles and to
    // flip the picture.
    harvester_mode = true;
    car_body_create(2010, 600);
    Harveste_body_part_create();
    break_method();
    // Leaves the wheels without motor torque, so the harvester rolls freely until the first touch
    // drives it.
    setWheelMotors(0.0f, 0.0f, 0.0f, 0.0f);
}

void View_4::Touch_on()
{
    setTouchEnabled(true);
}

// ---- touches and living scenery ----

void View_4::touchesBegan(const TouchSet& touches)
{
    if (touches.empty())
        return;
    touch_point = touches.front()->getLocation();
    // Layer space includes the scrolling: with the layer at -1024, a touch at x 300 on the screen
    // is at 1324 on the field.
    const Vec2 p = convertToNodeSpace(touch_point);

    // In the driving steps every touch drives, whatever else it taps.
    auto drive = [this, &p] {
        if (!chassis_sprite)
            return;
        // The vehicle drives towards the finger: with the chassis at 600, a touch at 400 drives
        // left and one at 800 drives right.
        if (chassis_sprite->getPositionX() > p.x)
            Reverse_method();
        else
            Accelerate_method();
    };
    // tractor_locked is false only while ploughing and harvester_mode is true only while
    // harvesting, so at most one of these calls drives, and neither does during the watering.
    if (!tractor_locked)
        drive();
    if (harvester_mode)
        drive();

    if (helicopter->getBoundingBox().containsPoint(p) && !helicopter_gone)
        helicopter_held = true;

    if (pig->getBoundingBox().containsPoint(p)) {
        // Both moves go to absolute places, so the pig ends at home even if a new tap interrupts
        // an earlier run. The frog and the sheep work the same way.
        pig->stopAllActions();
        pig->runAction(Sequence::create(MoveTo::create(0.3f, Vec2(360, 65)), MoveTo::create(0.3f, Vec2(328, 65))));
    }
    if (frog->getBoundingBox().containsPoint(p)) {
        frog->stopAllActions();
        frog->runAction(JumpTo::create(0.5f, Vec2(814, 100), 100.0f, 1));
    }
    if (right_tree->getBoundingBox().containsPoint(p)) {
        cornerLeaves(Vec2(2048, 768));
        right_tree->stopAllActions();
        // The shake uses relative moves, so the tree must first be put back; otherwise each
        // interrupted shake would leave it a little further off.
        right_tree->setPosition(2048, 768);
        right_tree->runAction(Repeat::create(
            Sequence::create(MoveBy::create(0.1f, Vec2(10, 10)), MoveBy::create(0.1f, Vec2(-10, -10))), 5));
    }
    if (left_tree->getBoundingBox().containsPoint(p)) {
        cornerLeaves(Vec2(0, 768));
        leftTreeShake();
    }
    for (int k = 0; k < 4; ++k) {
        if (trees3[k]->getBoundingBox().containsPoint(p))
            treeSquash(3, k, 1);
        if (trees1[k]->getBoundingBox().containsPoint(p))
            treeSquash(1, k, 1);
        if (trees2[k]->getBoundingBox().containsPoint(p))
            treeSquash(2, k, 1);
    }
    for (int k = 0; k < 2; ++k) {
        if (houses[k]->getBoundingBox().containsPoint(p))
            houseSquash(houses, k);
        if (house_shadows[k]->getBoundingBox().containsPoint(p))
            houseSquash(house_shadows, k);
        if (small_fences[k]->getBoundingBox().containsPoint(p))
            fenceRattle(k);
    }
    if (sheep->getBoundingBox().containsPoint(p)) {
        sheep->stopAllActions();
        sheep->runAction(Sequence::create(MoveTo::create(0.3f, Vec2(1790, 76)), MoveTo::create(0.3f, Vec2(1834, 76))));
    }
}

void View_4::touchesMoved(const TouchSet& touches)
{
    if (touches.empty())
        return;
    const Touch* touch = touches.front();
    touch_point = touch->getLocation();
    const Vec2 p = convertToNodeSpace(touch_point);
    if (!helicopter_held || helicopter_gone)
        return;

    // Keeps the helicopter 80 units inside either end of the 2048 wide field and between y 250 and
    // 650.
    helicopter->setPosition(std::clamp(p.x, 80.0f, 1968.0f), std::clamp(p.y, 250.0f, 650.0f));
    rain_particles->setPosition(helicopter->getPosition());
    rain_probe->setPosition(helicopter->getPosition());

    const Rect rain = rain_probe->getBoundingBox();
    for (int i = 0; i < kWheatPlaced; ++i) {
        // Hidden stems keep their full size and place, so their boxes can be tested before they
        // are shown. The half second delay lets the rain arrive before the stem rises.
        if (!wheat[i]->isVisible() && rain.intersectsRect(wheat[i]->getBoundingBox()))
            growWheat(wheat[i], 0.5f);
    }

    const Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    // Faces the way the finger moved. A purely vertical move counts as leftward, because the
    // comparison is strict.
    faceHelicopter(previous.x < p.x);
}

void View_4::touchesEnded(const TouchSet& touches)
{
    if (touches.empty())
        return;
    touch_point = touches.front()->getLocation();
    // Speed 0 with the light driving torque lets the vehicle slow down gradually instead of
    // stopping dead.
    if (!tractor_locked && tractor_active)
        setWheelMotors(0.0f, 7.0f, 0.0f, 11.0f);
    if (harvester_mode)
        setWheelMotors(0.0f, 7.0f, 0.0f, 11.0f);
    helicopter_held = false;
}

void View_4::cornerLeaves(const Vec2& corner)
{
    ParticleSystem* leaves = SceneSupport::addBurst(this, "GreenLeafParticle.plist", corner, 10);
    leaves->setPositionType(ParticleSystem::PositionType::Grouped);
    leaves->setAnchorPoint(Vec2(1.0f, 1.0f));
    // Keeps only the newest burst; each call makes another one.
    green_leaves = leaves;
}

void View_4::leftTreeShake()
{
    left_tree->stopAllActions();
    // Put back first for the same reason as the right tree: the shake is relative. Five rounds of
    // 0.2 seconds take one second.
    left_tree->setPosition(0, 768);
    left_tree->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(-10, 10)), MoveBy::create(0.1f, Vec2(10, -10))), 5));
}

// Kinds 1 and 2 select their own arrays and any other value the third; k must be 0 to 3.
// greenDesignZ matters only for kind 1, the one that makes a new burst instead of moving a shared
// system.
void View_4::treeSquash(int kind, int k, int greenDesignZ)
{
    Sprite* tree = kind == 1 ? trees1[k] : kind == 2 ? trees2[k] : trees3[k];
    const Vec2 rest = kind == 1 ? trees1_rest_scale[k] : kind == 2 ? trees2_rest_scale[k] : trees3_rest_scale[k];
    const float d = kind == 3 ? 0.3f : 0.1f;
    const float sx = rest.x, sy = rest.y;
    tree->stopAllActions();
    // Back to the rest scale before anything else, so an interrupted squash leaves no trace. The
    // leaf effects below also read this scale to match the size of the tree.
    tree->setScale(sx, sy);
    // For the first tree of kind 3, with rest scale 0.8, the widths run 1.1, 0.5, 1.1, 0.8 and the
    // heights 0.8, 0.9, 0.7, 0.8.
    tree->runAction(Sequence::create(ScaleTo::create(0.1f, sx + d, sy), ScaleTo::create(0.1f, sx - d, sy + 0.1f),
                                     ScaleTo::create(0.1f, sx + d, sy - 0.1f), ScaleTo::create(0.1f, sx, sy)));

    const Vec2 at = tree->getPosition();
    if (kind == 3) {
        orange_leaves->setScale(tree->getScaleX(), tree->getScaleY());
        orange_leaves->setPosition(at + Vec2(0, 40));
        // Restarts the shared system at its new place, so a second tap moves the leaves to the
        // tree tapped last.
        orange_leaves->resetSystem();
    } else if (kind == 2) {
        pain_leaves->setScale(tree->getScaleX(), tree->getScaleY());
        pain_leaves->setPosition(at + Vec2(0, 70));
        pain_leaves->resetSystem();
    } else {
        ParticleSystem* design =
            SceneSupport::addBurst(this, "GreenDesignParticle.plist", at + Vec2(0, 70), greenDesignZ);
        design->setPositionType(ParticleSystem::PositionType::Grouped);
        design->setScale(tree->getScaleX(), tree->getScaleY());
        green_design = design;
    }
}

// Takes either the houses or their shadows. Both of the pair are reset to scale 1, their rest
// size, so at most one of them is moving at a time.
void View_4::houseSquash(Sprite* pair[2], int k)
{
    for (int j = 0; j < 2; ++j) {
        pair[j]->stopAllActions();
        pair[j]->setScale(1.0f);
    }
    pair[k]->runAction(Sequence::create(ScaleTo::create(0.1f, 1.3f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
                                        ScaleTo::create(0.1f, 1.3f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.0f)));
}

// k must be 0 or 1, since only these two fences have a home. Both are put back first because the
// rattle is relative.
void View_4::fenceRattle(int k)
{
    for (int j = 0; j < 2; ++j) {
        small_fences[j]->stopAllActions();
        small_fences[j]->setPosition(kSmallFenceHome[j]);
    }
    small_fences[k]->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(5, 0)), MoveBy::create(0.1f, Vec2(-5, 0))), 5));
}

void View_4::Effect_of_phase(float)
{
    // r runs from 1 to 10. About one time in ten only leaves fall, one time in ten the left tree
    // shakes as well, and otherwise the corner stays still.
    const unsigned r = random32() % 10u + 1u;
    if (r == 1) {
        cornerLeaves(Vec2(0, 768));
    } else if (r == 5) {
        cornerLeaves(Vec2(0, 768));
        leftTreeShake();
    }
    // u, from 0 to 3, picks the same index for all three kinds of tree. v, 0 or 1, moves a house
    // together with its own shadow and the fence of the same index.
    const unsigned u = random32() & 3u;
    const unsigned v = random32() & 1u;
    treeSquash(3, static_cast<int>(u), 15);
    // Depth 15 draws this burst in front of the vehicle, whereas a tap on the same tree uses depth
    // 1.
    treeSquash(1, static_cast<int>(u), 15);
    treeSquash(2, static_cast<int>(u), 15);
    houseSquash(houses, static_cast<int>(v));
    houseSquash(house_shadows, static_cast<int>(v));
    fenceRattle(static_cast<int>(v));
}
