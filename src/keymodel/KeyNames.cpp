/*
 * Turns key codes and record values into display names. A value that fits 16 bits is looked up in
 * the key table by code, and its row's language key is read from the TEXT section of the language
 * file, falling back to the row's English name. A value with no named row gets the UNKNOWN_KEY
 * text filled in with its number. Each name is cut to fit the caller's buffer capacity.
 */
#include "keymodel/KeyNames.h"

#include "keymodel/IntegerFormat.h"
#include "keymodel/KeyTables.h"
#include "shell/lang/Language.h"

namespace vantor {
namespace {

const QString kTextSection = QStringLiteral("TEXT");

// Text of a row's language key; the English name when the language file does not hold it.
QString RowText(const KeyRow& row, int languageIndex) {
    // A row with an empty language key yields no name, so the caller shows the UNKNOWN_KEY text
    // instead.
    if (row.languageKey[0] == '\0') return {};
    const std::optional<QString> text =
        FindLanguageText(kTextSection, QString::fromLatin1(row.languageKey), languageIndex);
    return text ? *text : QString::fromUtf8(row.englishName);
}

// Keeps room for a terminator: a capacity of 260 leaves at most 259 characters, and a capacity of
// 0 or less gives an empty string.
QString Cut(QString text, int capacity) {
    if (capacity <= 0) return {};
    if (text.size() > capacity - 1) text.truncate(capacity - 1);
    return text;
}

QString NameOfValueIn(uint32_t value, int languageIndex, int capacity) {
    // Only values up to 0xFFFF are looked up by code; a larger value gets row -1 instead.
    const int row = value <= 0xFFFF ? RowOfCode(static_cast<KeyCode>(value)) : -1;
    QString name = IsKeyTableRow(row) ? RowText(KeyTable[row], languageIndex) : QString();
    if (name.isEmpty()) {
        name = FormatWithInteger(LanguageText(QStringLiteral("UNKNOWN_KEY"), languageIndex), value);
    }
    return Cut(name, capacity);
}

}  // namespace

QString KeyNameOfValue(uint32_t value, int capacity) {
    return NameOfValueIn(value, GetLanguageIndex(), capacity);
}

QString KeyName(KeyCode code, int capacity) { return KeyNameOfValue(code, capacity); }

QString KeyNameIn(KeyCode code, int languageIndex) {
    return NameOfValueIn(code, languageIndex, kKeyNameCapacity);
}

// Scans the table in order and answers with the first matching row, even when that row has no
// language key and so yields an empty name.
QString NameOfOrdinal(KeyOrdinal ordinal) {
    for (const KeyRow& row : KeyTable) {
        if (row.ordinal == ordinal) return RowText(row, GetLanguageIndex());
    }
    return {};
}

}  // namespace vantor
