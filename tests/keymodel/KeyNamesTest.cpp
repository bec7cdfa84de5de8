/*
 * Checks that key codes are named from the chosen language file. Missing, empty or unmapped
 * entries fall back to that language's UNKNOWN_KEY format filled with the code, and names are cut
 * to the buffer size given. The fixture writes two language files and selects index 1 before each
 * test.
 */
#include "keymodel/KeyNames.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

namespace vantor {
namespace {

class KeyNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_env.IsValid());
        m_env.WriteLanguageFile(1, {{"IDS_KEYBOARD_A", "Key A"},
                                    {"IDS_KEYBOARD_B", ""},
                                    {"IDS_KEYBOARD_RSHIFT", "Right Shift key"},
                                    {"UNKNOWN_KEY", "Unknown 0x%03X"}});
        // Language 0 formats unknown codes in decimal, so 0x064 becomes "?100", which tells its
        // fallback apart from language 1's hexadecimal one.
        m_env.WriteLanguageFile(0, {{"IDS_KEYBOARD_A", "A0"}, {"UNKNOWN_KEY", "?%d"}});
        ASSERT_TRUE(m_env.SetLanguageIndex(1));
    }

    test::TestEnvironment m_env;
};

TEST_F(KeyNamesTest, NamesFromTheLanguageFile) {
    struct Case { KeyCode code; const char* expected; const char* what; };
    const Case cases[] = {
        {0x01E, "Key A", "named row"},
        {0x136, "Right Shift key", "second Right Shift row"},
        {0x064, "Unknown 0x064", "F13 has no language key"},
        {0x07F, "Unknown 0x07F", "empty row"},
        {0x030, "Unknown 0x030", "a key present with an empty text"},
        {0x190, "Unknown 0x190", "never-produced code"},
        {0x205, "Unknown 0x205", "extra key: no row"},
        {0x148, "\u2191", "missing from the file: the English name"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyName(c.code), QString::fromUtf8(c.expected)) << c.what;
    EXPECT_EQ(KeyNameOfValue(0x1001E), "Unknown 0x1001E");

    // Named in a language given, whatever the choice in force.
    EXPECT_EQ(KeyNameIn(0x01E, 0), "A0");
    EXPECT_EQ(KeyNameIn(0x064, 0), "?100");

    // After the switch to language 0, KeyName follows it, while KeyNameIn with index 1 still reads
    // the other file.
    ASSERT_TRUE(m_env.SetLanguageIndex(0));
    EXPECT_EQ(KeyName(0x01E), "A0");
    EXPECT_EQ(KeyName(0x064), "?100");
    EXPECT_EQ(KeyNameIn(0x01E, 1), "Key A");
}

TEST_F(KeyNamesTest, NamesAreCutToTheBuffer) {
    // A size of 4 keeps only 3 characters, so one place of the buffer never holds text; a size of
    // 0 gives an empty name.
    EXPECT_EQ(KeyName(0x01E, 4), "Key");
    EXPECT_EQ(KeyName(0x01E, 0), "");
    // The file is rewritten after SetUp, and the next name is expected to use the new format,
    // whose 300 digits are cut to kKeyNameCapacity - 1.
    m_env.WriteLanguageFile(1, {{"UNKNOWN_KEY", "%0300d"}});
    const QString wide = KeyName(0x064);
    EXPECT_EQ(wide.size(), kKeyNameCapacity - 1);
    EXPECT_EQ(wide, QString(kKeyNameCapacity - 1, u'0'));
}

TEST_F(KeyNamesTest, NameOfOrdinal) {
    EXPECT_EQ(NameOfOrdinal(0), "Key A");
    EXPECT_EQ(NameOfOrdinal(103), "Right Shift key");
    EXPECT_EQ(NameOfOrdinal(106), "");     // no row
    EXPECT_EQ(NameOfOrdinal(0x802D), "");  // F13: no language key
}

}  // namespace
}  // namespace vantor
