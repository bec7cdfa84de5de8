/*
 * Works out what each key button of the main window shows for one on-board block: whether its
 * record is assigned, a summary text of the assignment, and whether its colour-selection word is
 * set. Extra keys, named G1 upward, map to records through the bank, and keys of the key list map
 * through their list position. PlainLookOfRecord gives the unassigned look of one record.
 */
#include "mainwindow/KeyButtonLooks.h"

#include "keymodel/AssignmentSummary.h"
#include "keymodel/KeyNames.h"
#include "keymodel/KeyTables.h"
#include "shell/lang/Language.h"

namespace vantor {

namespace {

// Buttons count from 0 and their names from 1, so button 0 is G1.
QString ExtraKeyBaseName(int button) { return QStringLiteral("G%1").arg(button + 1); }

}  // namespace

// An active profile outside 0 to kOnBoardProfileCount - 1, such as -1, shows block 0.
int ShownBlock(int activeProfile) {
    return activeProfile >= 0 && activeProfile < kOnBoardProfileCount ? activeProfile : 0;
}

std::vector<KeyButtonLook> KeyButtonLooks(const ProfileData& data, int block, ExtraKeyBank bank) {
    // Macro names are looked up by id in the profile's macros; an id with no macro gives an empty
    // name.
    const MacroNameLookup macroName = [&data](uint32_t id) {
        const MacroRecord* macro = data.Macros().FindById(id);
        return macro ? macro->Name() : QString();
    };
    // A released store has no records; its keys show as unassigned.
    const auto recordAt = [&](int record) {
        // Record numbers are relative to the block: BlockStart gives the block's first record, and
        // the button's record is added to it.
        return data.HasImage() ? data.Records()[BlockStart(block) + record] : KeyAssignment{};
    };
    // The colour-selection word shown is the one the button's click toggles, which lies in
    // the record numbered after the button, not in the key's own record.
    const auto look = [&](int controlId, int record, int colourRecord, const QString& baseName) {
        const KeyAssignment assignment = recordAt(record);
        return KeyButtonLook{controlId, record, assignment.type != kAssignDefault,
                             AssignmentSummary(baseName, assignment, macroName),
                             recordAt(colourRecord).colourSelection != 0};
    };
    // The language is read once for every key-list name rather than once per key.
    const int language = GetLanguageIndex();
    std::vector<KeyButtonLook> looks;
    looks.reserve(kExtraKeyButtonCount + kKeyListSize);
    for (int i = 0; i < kExtraKeyButtonCount; ++i)
        looks.push_back(look(ExtraKeyButtonIds[i], RecordOfExtraKeyButton(i, bank),
                             ColourRecordOfExtraKeyButton(i, bank), ExtraKeyBaseName(i)));
    // For a key in the key list, the record number is the key table row of the key's code.
    for (int p = 0; p < kKeyListSize; ++p)
        looks.push_back(look(KeyListButtonIds[p], RowOfCode(KeyList[p]),
                             ColourRecordOfKeyListPosition(p), KeyNameIn(KeyList[p], language)));
    return looks;
}

// Gives the button's look with its record marked unassigned, named only by its base name; nullopt
// when the record belongs to no extra-key button of the bank and to no key-list position.
std::optional<KeyButtonLook> PlainLookOfRecord(int record, ExtraKeyBank bank) {
    if (const int button = ExtraKeyButtonOfRecord(record, bank); button >= 0)
        return KeyButtonLook{ExtraKeyButtonIds[button], record, false, ExtraKeyBaseName(button)};
    if (const int p = KeyListPositionOfRecord(record); p >= 0)
        return KeyButtonLook{KeyListButtonIds[p], record, false, KeyName(KeyList[p])};
    return std::nullopt;
}

}  // namespace vantor
