/*
 * Converts text lists and line lists to JSON arrays and back. Lines travel as ids, not pointers,
 * so reading them back looks each one up in the project that is open by then.
 */
#include "app/cmd_json_lists.h"

#include "app/cmd_arg_reader.h"
#include "app/project_objects.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

quvoJsonValue_C* cmdJsonTexts(const std::vector<std::u16string>& texts) {
    auto* array = new quvoJsonValue_C(kJsonArray);
    for (const std::u16string& text : texts) array->ArrayAppend(new quvoJsonValue_C(text));
    return array;
}

std::vector<std::u16string> cmdTextsOf(const std::vector<const quvoJsonValue_C*>& items) {
    std::vector<std::u16string> texts;
    // Each item yields one text, empty for a null item, so positions match those of the input.
    for (const quvoJsonValue_C* item : items) texts.push_back(cmdArgReader_C::StringOf(item));
    return texts;
}

quvoJsonValue_C* cmdJsonLineIds(const std::vector<wivLine_C*>& lines) {
    auto* array = new quvoJsonValue_C(kJsonArray);
    for (const wivLine_C* line : lines) {
        auto* id = new quvoJsonValue_C();
        id->SetInt64(static_cast<int64_t>(line->m_id));
        array->ArrayAppend(id);
    }
    return array;
}

wivLine_C* cmdLineOf(const quvoJsonValue_C* id) {
    // The cast relies on the lookup being limited to lines. An id that is null or a string reads
    // as 0 and is looked up as such.
    return static_cast<wivLine_C*>(FindActiveObject(kKindLine, cmdArgReader_C::IntegerOf(id)));
}

std::vector<wivLine_C*> cmdLinesOf(const std::vector<const quvoJsonValue_C*>& ids) {
    std::vector<wivLine_C*> lines;
    for (const quvoJsonValue_C* id : ids) {
        if (wivLine_C* line = cmdLineOf(id)) lines.push_back(line);
    }
    return lines;
}
