// The localisation service on real table files: plurals and values, the default language from
// the locale, names that never become paths, every kind of bad table falling back to English
// with a line that names file and position, and labels that follow the language live.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/LocaleText.h"
#include "platform/services/LocalizedText.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"
#include "tests/support/BadFiles.h"

namespace vv {
namespace {

// An English plural lists two forms and a Russian one three. Ids and placeholder numbers are the
// same in both tables, which lets an English text stand in for a Russian one.
const std::string kEnglish = R"({
  "greeting": "Hello",
  "coins": "You have {0} {0|coin|coins}",
  "level": "Level {0}"
})";
// One bad-table case cuts the last two bytes, the newline and the closing brace, to append an
// entry, so the text has to end in exactly those.
const std::string kRussian = R"({
  "greeting": "Привет",
  "coins": "У вас {0} {0|монета|монеты|монет}",
  "level": "Уровень {0}"
})";

class LocalizationTest : public ::testing::Test {
protected:
    // The test's name is part of the path, so two tests of this suite never work in the same
    // folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vv-locale-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());

    // Clears what a broken-off run left, then writes both tables before the service is pointed at
    // them. English is chosen explicitly, so the locale of the machine does not decide the
    // starting language.
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        test::writeText(folder / "English.json", kEnglish);
        test::writeText(folder / "Russian.json", kRussian);
        Localization::setFolder(folder);
        Localization::setLanguage(Localization::kEnglish);
    }
    // The service is static and outlives the fixture; without the reset its folder and language
    // would carry over into the next test.
    void TearDown() override {
        Localization::reset();
        std::filesystem::remove_all(folder);
    }
};

// Russian goes by the last digits: 1 and 21 take the first form, 2, 4 and 22 the second, 0, 5, 11,
// 12 and 111 the third, and so does the fraction 1.5. In English 21 is plural like 0.
TEST(LocaleText, RussianAndEnglishPluralsFollowTheCount) {
    const struct {
        PluralRule rule;
        const char* count;
        const char* shown;
    } cases[] = {
        {PluralRule::English, "1", "1 coin"},     {PluralRule::English, "0", "0 coins"},
        {PluralRule::English, "21", "21 coins"},  {PluralRule::Russian, "1", "1 монета"},
        {PluralRule::Russian, "2", "2 монеты"},   {PluralRule::Russian, "4", "4 монеты"},
        {PluralRule::Russian, "5", "5 монет"},    {PluralRule::Russian, "11", "11 монет"},
        {PluralRule::Russian, "12", "12 монет"},  {PluralRule::Russian, "21", "21 монета"},
        {PluralRule::Russian, "22", "22 монеты"}, {PluralRule::Russian, "111", "111 монет"},
        {PluralRule::Russian, "0", "0 монет"},    {PluralRule::Russian, "1.5", "1.5 монет"},
    };
    for (const auto& c : cases) {
        const char* pattern = c.rule == PluralRule::English ? "{0} {0|coin|coins}" : "{0} {0|монета|монеты|монет}";
        const std::string values[] = {c.count};
        EXPECT_EQ(formatText(pattern, values, c.rule), c.shown) << c.count;
    }
}

TEST(LocaleText, MalformedPatternsAreRefusedAndShownVerbatim) {
    // Besides broken braces, the list holds plurals with one and with three forms, where the
    // English rule wants two, and the three-digit index 123.
    for (const char* bad : {"{", "}", "{x}", "{0", "{0|one}", "{0|a|b|c}", "{{0}}", "{}", "{123}"}) {
        EXPECT_FALSE(placeholdersOf(bad, PluralRule::English)) << bad;
        const std::string values[] = {"7"};
        EXPECT_EQ(formatText(bad, values, PluralRule::English), bad);
    }
    // The result is a set of indices: 1 occurs both plain and as a plural but is held once, and
    // the order in the pattern does not matter.
    EXPECT_EQ(placeholdersOf("{1} of {0}, {1|a|b}", PluralRule::English), (std::set<int>{0, 1}));
    EXPECT_EQ(formatText("Level {0} of {1}", std::vector<std::string>{"3"}, PluralRule::English), "Level 3 of {1}")
        << "a value that is not given shows its placeholder";
}

TEST_F(LocalizationTest, TextsOfTheCurrentLanguageWithTheirValues) {
    EXPECT_EQ(Localization::text("level", {"3"}), "Level 3");
    EXPECT_EQ(Localization::text("coins", {"1"}), "You have 1 coin");
    ASSERT_TRUE(Localization::setLanguage("Russian"));
    EXPECT_EQ(Localization::text("level", {"3"}), "Уровень 3");
    EXPECT_EQ(Localization::text("coins", {"3"}), "У вас 3 монеты");
    EXPECT_EQ(Localization::text("no.such.id"), "no.such.id") << "never blank";
}

TEST_F(LocalizationTest, OnlyTheTwoNamesAreLanguages) {
    // Starting from Russian shows both failures: a refused name that still switched the language,
    // and one that quietly fell back to English.
    ASSERT_TRUE(Localization::setLanguage("Russian"));
    // A name that would reach a file if it became a path: an English table beside the folder.
    test::writeText(folder.parent_path() / "English.json", R"({"greeting": "planted"})");
    // With the folder in front and .json behind, "../English" would lead to the planted table. The
    // others differ from a real name by case, suffix or a trailing space, or name no language
    // here.
    for (const char* name : {"english", "../English", "English.json", "", "Russian ", "German", "/etc/passwd"}) {
        EXPECT_FALSE(Localization::setLanguage(name)) << name;
        EXPECT_EQ(Localization::language(), "Russian") << name;
    }
    EXPECT_EQ(Localization::text("greeting"), "Привет");
    // The planted file lies beside the test folder, so TearDown would not remove it.
    std::filesystem::remove(folder.parent_path() / "English.json");
}

TEST_F(LocalizationTest, DefaultLanguageFollowsTheSystemLocale) {
    // LC_ALL goes before LC_MESSAGES and that before LANG. An empty value counts as not set: in
    // the third row the empty LC_ALL is passed over and "ru" wins over en_GB. The match is
    // case-sensitive, so "RU" gives English.
    const struct {
        const char *all, *messages, *lang, *expected;
    } cases[] = {
        {"ru_RU.UTF-8", nullptr, "en_US.UTF-8", "Russian"},
        {nullptr, nullptr, "ru_UA.UTF-8", "Russian"},
        {"", "ru", "en_GB", "Russian"},
        {nullptr, "en_US", "ru_RU", "English"},
        {nullptr, nullptr, "C.UTF-8", "English"},
        {nullptr, nullptr, nullptr, "English"},
        {"RU", nullptr, nullptr, "English"},
    };
    for (const auto& c : cases) {
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char* values[] = {c.all, c.messages, c.lang};
        // A null has to unset the variable, or a value from the shell or the previous row would
        // decide the result.
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(Localization::defaultLanguage(), c.expected) << (c.lang ? c.lang : "-");
    }
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    Localization::reset();
    EXPECT_EQ(Localization::language(), "Russian") << "the service starts on the default";
}

TEST_F(LocalizationTest, BadRussianTablesFallBackToEnglishWithFileAndPosition) {
    // An id not listed in englishIds must still show its Russian text: one bad entry does not cost
    // the whole table.
    struct Case {
        std::string name, russian, where; // where: the position the line names
        std::vector<std::string> englishIds; // ids that show in English
    };
    const std::vector<std::string> all = {"greeting", "coins", "level"};
    // Where an entry is at fault, the position is that of its key, not its value: the number 5 for
    // greeting gives 2:3. A missing id has no place of its own and is reported just past the
    // closing brace, 4:2. In the UTF-8 case 14 bytes lead up to the text and the letter takes two,
    // so the stray byte is column 17.
    const std::vector<Case> cases = {
        {"not JSON", "{\n  \"greeting\": \"Привет\",\n  oops\n}", ":3:3:", all},
        {"array root", "[\"Привет\"]", ":1:1:", all},
        {"number too large", "{\"greeting\": 333e333}", ":1:1:", all},
        {"number text", "{\n  \"greeting\": 5,\n  \"coins\": \"У вас {0} {0|монета|монеты|монет}\",\n  \"level\": \"Уровень {0}\"\n}",
         ":2:3:", {"greeting"}},
        {"bad UTF-8", "{\"greeting\": \"\xd0\x9f\xff\"}", ":1:17:", all}, // columns count bytes
        {"id missing", "{\n  \"greeting\": \"Привет\",\n  \"level\": \"Уровень {0}\"\n}", ":4:2:", {"coins"}},
        {"unknown id", kRussian.substr(0, kRussian.size() - 2) + ",\n  \"gretting\": \"x\"\n}", ":5:3:", {}},
        {"placeholder differs", "{\n  \"greeting\": \"Привет\",\n  \"coins\": \"У вас {0} {0|монета|монеты|монет}\",\n  \"level\": \"Уровень {1}\"\n}",
         ":4:3:", {"level"}},
        {"two plural forms", "{\n  \"greeting\": \"Привет\",\n  \"coins\": \"{0} {0|монета|монет}\",\n  \"level\": \"Уровень {0}\"\n}",
         ":3:3:", {"coins"}},
    };
    for (const Case& c : cases) {
        test::writeText(folder / "Russian.json", c.russian);
        // Setting the folder again makes the service read the table just written instead of
        // keeping the one from the previous case.
        Localization::setFolder(folder);
        LogCapture log;
        // A bad table does not refuse the language; the switch succeeds and the fallback happens
        // text by text.
        ASSERT_TRUE(Localization::setLanguage("Russian"));
        const std::string coins = Localization::text("coins", {"5"});
        ASSERT_FALSE(log.lines().empty()) << c.name;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning) << c.name;
        const std::string& line = log.lines()[0].text;
        // rfind with start 0 can match only at the beginning, so this checks that the line opens
        // with path and position.
        EXPECT_EQ(line.rfind((folder / "Russian.json").string() + c.where, 0), 0u) << c.name << ": " << line;
        for (const std::string& id : all) {
            // The English text keeps its English plural rule while the language is Russian: 5
            // picks "coins" from two forms, where the Russian rule would want three.
            const bool english = std::find(c.englishIds.begin(), c.englishIds.end(), id) != c.englishIds.end();
            const std::string shown = Localization::text(id, {"5"});
            const std::string expected = english ? (id == "greeting" ? "Hello" : id == "coins" ? "You have 5 coins" : "Level 5")
                                                 : (id == "greeting" ? "Привет" : id == "coins" ? "У вас 5 монет" : "Уровень 5");
            EXPECT_EQ(shown, expected) << c.name << " " << id;
        }
        // Going back to English makes the next case switch to Russian anew.
        Localization::setLanguage("English");
    }
}

TEST_F(LocalizationTest, UnreadableTablesNameTheFileAndShowEnglish) {
    for (const test::BadFile& bad : test::badFiles(kRussian, {})) {
        // remove_all rather than remove, so that whatever the previous case left under this name
        // goes, even a folder with content.
        std::filesystem::remove_all(folder / "Russian.json");
        bad.write(folder / "Russian.json");
        Localization::setFolder(folder);
        LogCapture log;
        ASSERT_TRUE(Localization::setLanguage("Russian"));
        EXPECT_EQ(Localization::text("greeting"), "Hello") << bad.name;
        EXPECT_TRUE(log.contains((folder / "Russian.json").string() + ":")) << bad.name;
        Localization::setLanguage("English");
    }
    // With no file there is no place to point at, and the line gives 1:1.
    std::filesystem::remove_all(folder / "Russian.json");
    Localization::setFolder(folder);
    LogCapture log;
    Localization::setLanguage("Russian");
    EXPECT_EQ(Localization::text("level", {"2"}), "Level 2") << "no Russian table at all";
    EXPECT_TRUE(log.contains((folder / "Russian.json").string() + ":1:1:"));
}

TEST_F(LocalizationTest, LabelsFollowTheLanguageLiveAndWhenShownAgain) {
    Engine engine;
    GameObject& shown = engine.activeScene().createObject("Shown");
    Text& title = shown.addComponent<Text>();
    localize(title, "greeting");
    GameObject& hidden = engine.activeScene().createObject("Hidden");
    Text& level = hidden.addComponent<Text>();
    LocalizedText& levelLabel = localize(level, "level", {"3"});
    // The label is hidden after it got its text, so it has an English text that can go stale.
    hidden.setActive(false);
    engine.runFrames(1, 1.0 / 60);
    EXPECT_EQ(title.text, "Hello");
    EXPECT_EQ(level.text, "Level 3");

    Localization::setLanguage("Russian");
    EXPECT_EQ(title.text, "Привет") << "at once, without a frame";
    EXPECT_EQ(level.text, "Level 3") << "a hidden label waits";
    // Activation alone brings the text up to date; no frame runs before the check.
    hidden.setActive(true);
    EXPECT_EQ(level.text, "Уровень 3");
    levelLabel.show("level", {"4"});
    EXPECT_EQ(level.text, "Уровень 4");
    // A second call finds the component already on the object and gives it the new value 5, which
    // the last check of this test relies on.
    EXPECT_EQ(&localize(level, "level", {"5"}), &levelLabel) << "one component per text";

    // Destroying the object has to end its subscription, or the next language change would call
    // into a dead component.
    engine.destroyImmediate(shown);
    Localization::setLanguage("English"); // the destroyed label no longer listens
    EXPECT_EQ(level.text, "Level 5");
}

// Engines run one per thread: a change of one thread's language is heard by that thread's
// listeners only, while the other thread subscribes and changes its own at the same time.
TEST_F(LocalizationTest, ALanguageChangeReachesTheListenersOfItsOwnThreadOnly) {
    // The number is even and the toggling starts with Russian, so a thread that begins in English
    // makes a real change with each call and ends in English again.
    constexpr int kChanges = 2000;
    const auto toggle = [] {
        for (int i = 0; i < kChanges; ++i) Localization::setLanguage(i % 2 == 0 ? "Russian" : "English");
    };
    int here = 0, there = 0;
    const Subscription mine = Localization::changed().subscribe([&] { ++here; });
    std::thread other([&] {
        // Set before subscribing, so this call is not counted and the first toggle is a change.
        Localization::setLanguage("English");
        const Subscription theirs = Localization::changed().subscribe([&] { ++there; });
        toggle();
    });
    toggle();
    // The counters are plain integers; joining first makes the other thread's count complete and
    // visible here.
    other.join();
    // The exact count shows both faults: a lost change makes it smaller, one heard from the other
    // thread larger.
    EXPECT_EQ(here, kChanges);
    EXPECT_EQ(there, kChanges);
}

} // namespace
} // namespace vv
