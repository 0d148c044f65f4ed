// The replay format: what each line means, and the message a malformed line gets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/replay.h"
#include "tests/support/case_names.h"

namespace {

using desktop::ReplayEvent;
using desktop::ReplayParser;
using desktop::ReplayReader;
using Type = ReplayEvent::Type;

// All rows go through one parser, which remembers the last time, the fingers that are down and
// whether the game is paused. So the order of the table matters: times never fall, finger 3 goes
// down before it moves and lifts, and pause comes before resume. A new row has to fit the state
// left by the rows above it.
TEST(ReplayParser, ReadsEveryEventKind)
{
    ReplayParser parser;
    ReplayEvent e;
    std::string error;
    struct Expect {
        const char* line;
        Type type;
        double time;
    };
    // Equal times are allowed: the move and the up of finger 3 both come at 0.5, and three events
    // share second 4.
    const Expect lines[] = {
        {"0 down 3 512 384", Type::Down, 0.0},
        {"0.5 move 3 520.5 380", Type::Move, 0.5},
        {"0.5 up 3 521 379", Type::Up, 0.5},
        {"1 back", Type::Back, 1.0},
        {"1.25 tilt -0.5 0 -0.866", Type::Tilt, 1.25},
        {"2 pause", Type::Pause, 2.0},
        {"3 resume", Type::Resume, 3.0},
        {"3 banner 9", Type::Banner, 3.0},
        {"4 shot out/title.png", Type::Shot, 4.0},
        {"4 dump -", Type::Dump, 4.0},
        {"4 dump tree.json", Type::Dump, 4.0},
        {"5 quit", Type::Quit, 5.0},
    };
    int n = 0;
    for (const Expect& x : lines) {
        // The number passed in must come back in the event, so it changes with each row; a
        // constant would not show a line number left over from an earlier row.
        ++n;
        // A failed parse ends the test here, since the checks below would read an event this line
        // did not fill.
        ASSERT_EQ(parser.parseLine(x.line, n, e, error), ReplayParser::Result::Event) << x.line << ": " << error;
        EXPECT_EQ(e.type, x.type) << x.line;
        EXPECT_DOUBLE_EQ(e.time, x.time) << x.line;
        EXPECT_EQ(e.line, n);
    }
}

TEST(ReplayParser, KeepsTheValuesOfALine)
{
    ReplayParser parser;
    ReplayEvent e;
    std::string error;
    // One line covers the loose spacing: a leading tab, runs of blanks, and a comment after the
    // last value. The coordinates may be fractional or negative; only the id is held to whole
    // numbers from 0 to 99.
    ASSERT_EQ(parser.parseLine("\t1.5   down  7 100.25 -3  # a comment", 1, e, error), ReplayParser::Result::Event);
    EXPECT_EQ(e.id, 7);
    EXPECT_DOUBLE_EQ(e.x, 100.25);
    EXPECT_DOUBLE_EQ(e.y, -3.0);

    // A tilt fills x, y and z and names no finger, so the id is not checked here.
    ASSERT_EQ(parser.parseLine("2 tilt 0.1 -0.2 -0.97", 2, e, error), ReplayParser::Result::Event);
    EXPECT_DOUBLE_EQ(e.x, 0.1);
    EXPECT_DOUBLE_EQ(e.y, -0.2);
    EXPECT_DOUBLE_EQ(e.z, -0.97);

    // The banner gets its text as written, garbage included: the host glue judges it.
    ASSERT_EQ(parser.parseLine("3 banner 12 abc  # why", 3, e, error), ReplayParser::Result::Event);
    // The comment and the blanks before it are cut off, while the blank inside the text stays.
    EXPECT_EQ(e.text, "12 abc");

    // A file name may hold blanks; a CRLF line ending is no part of it.
    ASSERT_EQ(parser.parseLine("4 shot my shots/a b.png\r", 4, e, error), ReplayParser::Result::Event);
    EXPECT_EQ(e.text, "my shots/a b.png");
}

// Blank is a result of its own, so a caller can skip such a line without taking it for an event or
// a failure. The lone carriage return is what an empty CRLF line leaves once it is split at the
// newline.
TEST(ReplayParser, BlankAndCommentLinesAreNoEvents)
{
    ReplayParser parser;
    ReplayEvent e;
    std::string error;
    for (const char* line : {"", "   ", "\t", "# comment", "   # indented comment", "\r"}) {
        EXPECT_EQ(parser.parseLine(line, 1, e, error), ReplayParser::Result::Blank) << "'" << line << "'";
    }
}

struct Malformed {
    const char* line;
    // Compared as a whole, so any change to the wording in the parser has to be made here too.
    const char* message;  // what the error says
};

// Test names show the line, not the bytes of the struct.
void PrintTo(const Malformed& m, std::ostream* os) { *os << "line '" << m.line << "'"; }

class ReplayMalformedLine : public ::testing::TestWithParam<Malformed> {};

// Each row gets a fresh parser with no finger down and no pause. That is why a correctly written
// move, up or resume is an error here.
TEST_P(ReplayMalformedLine, NamesWhatIsWrong)
{
    ReplayParser parser;
    ReplayEvent e;
    std::string error;
    ASSERT_EQ(parser.parseLine(GetParam().line, 1, e, error), ReplayParser::Result::Error) << GetParam().line;
    EXPECT_EQ(error, GetParam().message);
}

// The rows also fix which check answers first. 1e999 does not fit a double and is refused as a
// number, while 1e300 does fit and meets the limit of a year. A wrong count of values gets the
// usage message, and a comment is removed before counting, so a banner followed only by a comment
// has no text. A shot needs a name before its .png, and the lone dash is accepted by dump only.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayMalformedLine,
    ::testing::Values(
        Malformed{"soon down 1 2 3", "the time must be a number of seconds (0 or more), got 'soon'"},
        Malformed{"-1 back", "the time must be a number of seconds (0 or more), got '-1'"},
        Malformed{"nan back", "the time must be a number of seconds (0 or more), got 'nan'"},
        Malformed{"inf back", "the time must be a number of seconds (0 or more), got 'inf'"},
        Malformed{"1e999 back", "the time must be a number of seconds (0 or more), got '1e999'"},
        Malformed{"2s back", "the time must be a number of seconds (0 or more), got '2s'"},
        // Past a year the frame number of the time would overflow.
        Malformed{"1e300 quit", "the time must be at most 31536000 seconds (a year), got '1e300'"},
        Malformed{"1.6e17 back", "the time must be at most 31536000 seconds (a year), got '1.6e17'"},
        Malformed{"31536000.001 back", "the time must be at most 31536000 seconds (a year), got '31536000.001'"},
        Malformed{"3", "an event is missing after the time"},
        Malformed{"3 # only a comment", "an event is missing after the time"},
        Malformed{"1 jump 1 2 3", "unknown event 'jump'"},
        Malformed{"1 Down 1 2 3", "unknown event 'Down'"},
        Malformed{"1 down 1 2", "down takes ID X Y"},
        Malformed{"1 down 1 2 3 4", "down takes ID X Y"},
        Malformed{"1 down x 2 3", "the touch id must be a whole number from 0 to 99, got 'x'"},
        Malformed{"1 down -1 2 3", "the touch id must be a whole number from 0 to 99, got '-1'"},
        Malformed{"1 down 100 2 3", "the touch id must be a whole number from 0 to 99, got '100'"},
        Malformed{"1 down 1.5 2 3", "the touch id must be a whole number from 0 to 99, got '1.5'"},
        Malformed{"1 down 1 left 3", "X must be a number, got 'left'"},
        Malformed{"1 down 1 2 nan", "Y must be a number, got 'nan'"},
        Malformed{"1 move 1 2 3", "finger 1 is not down"},
        Malformed{"1 up 4 2 3", "finger 4 is not down"},
        Malformed{"1 tilt 0 0", "tilt takes X Y Z"},
        Malformed{"1 tilt 0 y 0", "Y must be a number, got 'y'"},
        Malformed{"1 tilt 0 0 -inf", "Z must be a number, got '-inf'"},
        Malformed{"1 back now", "back takes nothing"},
        Malformed{"1 quit 0", "quit takes nothing"},
        Malformed{"1 resume", "the game is not paused"},
        Malformed{"1 banner", "banner takes TEXT"},
        Malformed{"1 banner # no text", "banner takes TEXT"},
        Malformed{"1 shot", "shot takes a file name ending in .png"},
        Malformed{"1 shot title.jpg", "shot takes a file name ending in .png"},
        Malformed{"1 shot .png", "shot takes a file name ending in .png"},
        Malformed{"1 shot -", "shot takes a file name ending in .png"},
        Malformed{"1 dump", "dump takes a file name ending in .json, or -"},
        Malformed{"1 dump tree.txt", "dump takes a file name ending in .json, or -"}),
    tbtest::PrintedName());

// Lines that are fine alone but not after the lines before them.
struct OutOfOrder {
    // These run first on the same parser, and each must be a valid event; they build the state
    // that makes the last line wrong.
    std::vector<const char*> before;
    const char* line;
    const char* message;
};

// Prints the failing line only, not the lines that lead up to it.
void PrintTo(const OutOfOrder& o, std::ostream* os) { *os << "'" << o.line << "'"; }

class ReplayOutOfOrder : public ::testing::TestWithParam<OutOfOrder> {};

TEST_P(ReplayOutOfOrder, NamesWhatIsWrong)
{
    ReplayParser parser;
    ReplayEvent e;
    std::string error;
    int n = 0;
    for (const char* line : GetParam().before) {
        // Stops on a bad setup line, because the error checked afterwards would then come from a
        // different state.
        ASSERT_EQ(parser.parseLine(line, ++n, e, error), ReplayParser::Result::Event) << line << ": " << error;
    }
    ASSERT_EQ(parser.parseLine(GetParam().line, ++n, e, error), ReplayParser::Result::Error);
    EXPECT_EQ(error, GetParam().message);
}

// In the third row, finger 1 goes down at 0 and lifts at 0.1, so the move at 0.2 finds it up
// again: an earlier touch is not enough.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ReplayOutOfOrder,
    ::testing::Values(OutOfOrder{{"2 back"}, "1.5 back", "time 1.5 is before the previous event's 2"},
                      OutOfOrder{{"0 down 1 5 5"}, "0.1 down 1 6 6", "finger 1 is already down"},
                      OutOfOrder{{"0 down 1 5 5", "0.1 up 1 5 5"}, "0.2 move 1 5 5", "finger 1 is not down"},
                      OutOfOrder{{"0 pause"}, "1 pause", "the game is paused already"},
                      OutOfOrder{{"0 pause", "1 resume"}, "2 resume", "the game is not paused"}),
    tbtest::PrintedName());

TEST(ReplayParser, AFailedLineChangesNothing)
{
    ReplayParser parser;
    ReplayEvent e;
    std::string error;
    // Leaves the clock at 1 and finger 2 down, the state that the two failing lines must preserve.
    ASSERT_EQ(parser.parseLine("1 down 2 10 10", 1, e, error), ReplayParser::Result::Event);
    // A bad up leaves the finger down, a bad time does not move the clock.
    ASSERT_EQ(parser.parseLine("2 up 2 10 oops", 2, e, error), ReplayParser::Result::Error);
    // The time 9 is valid, but the line has one value too many. Had the clock moved to 9, the up
    // at 3 below would be refused as too early.
    ASSERT_EQ(parser.parseLine("9 move 2 1 1 1", 3, e, error), ReplayParser::Result::Error);
    EXPECT_EQ(parser.parseLine("3 up 2 10 10", 4, e, error), ReplayParser::Result::Event) << error;
    // Two fingers are independent.
    ASSERT_EQ(parser.parseLine("3 down 0 1 1", 5, e, error), ReplayParser::Result::Event);
    // Finger 2 can go down again only because the up at 3 was accepted.
    ASSERT_EQ(parser.parseLine("3 down 2 1 1", 6, e, error), ReplayParser::Result::Event);
    EXPECT_EQ(parser.parseLine("3 up 0 1 1", 7, e, error), ReplayParser::Result::Event);
    // Finger 0 has just been lifted, so a second up fails even though finger 2 is still down.
    EXPECT_EQ(parser.parseLine("3 up 0 1 1", 8, e, error), ReplayParser::Result::Error);
}

TEST(ReplayReader, ReadsEventsInOrderAndNamesTheLineOfAnError)
{
    std::istringstream in("# road\n1 back\n\n2 back\n2 jump\n3 back\n");
    ReplayReader reader(in, "road.txt");
    ReplayEvent e;
    ASSERT_TRUE(reader.next(e));
    EXPECT_EQ(e.line, 2);
    ASSERT_TRUE(reader.next(e));
    EXPECT_EQ(e.line, 4);
    // False means either an error or the end of the input; the error text tells which.
    EXPECT_FALSE(reader.next(e));
    // The message is the name given to the reader, the line number and the parser's own text.
    EXPECT_EQ(reader.error(), "road.txt:5: unknown event 'jump'");
    // It stops at the error: the line after it is never read.
    EXPECT_FALSE(reader.next(e));
}

// The limit is inclusive: 365 days of 86400 seconds make 31536000, which passes, while the
// malformed rows show 31536000.001 failing.
TEST(ReplayParser, AYearIsTheLatestTime)
{
    ReplayParser parser;
    ReplayEvent e;
    std::string error;
    EXPECT_EQ(parser.parseLine("31536000 back", 1, e, error), ReplayParser::Result::Event) << error;
    EXPECT_DOUBLE_EQ(e.time, desktop::kMaxReplaySeconds);
    // The same time in exponent form; it equals the previous event's time, so it is not too early.
    EXPECT_EQ(parser.parseLine("3.1536e7 quit", 2, e, error), ReplayParser::Result::Event) << error;
}

TEST(ReplayReader, EndOfInputIsNoError)
{
    std::istringstream in("1 back\n2 back");  // no newline at the end
    ReplayReader reader(in, "r");
    ReplayEvent e;
    ASSERT_TRUE(reader.next(e));
    ASSERT_TRUE(reader.next(e));
    // The last line is delivered in full although no newline ends it.
    EXPECT_DOUBLE_EQ(e.time, 2.0);
    EXPECT_FALSE(reader.next(e));
    EXPECT_TRUE(reader.error().empty());
}

}  // namespace
