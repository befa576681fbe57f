#pragma once
// The save records as JSON text, and the date-time text of `lastActiveTime`.
#include <optional>
#include <string>
#include <string_view>

#include "lifecycle/SaveData.h"
#include "platform/core/Clock.h"
#include "platform/storage/Json.h"

namespace hf::game {

// Every key of every record, in declaration order; empty lists as [].
Json SaveDataToJson(const SaveData& data);
// Keys the record does not know are ignored; a missing key keeps its default. A key of the wrong
// type keeps its default and is reported to `errors`. Nothing when `json` is not an object.
std::optional<SaveData> SaveDataFromJson(const Json& json, JsonErrors& errors);

// The invariant general date-time text, "M/d/yyyy HH:mm:ss" (12/17/2026 15:10:49).
std::string FormatSaveTime(const DateTime& time);
// A lenient parse of that form: surrounding blanks, one or two digit fields, an optional
// seconds field, "T" or several blanks between date and time, and a missing time are accepted.
// Text that does not parse gives the earliest date, 1/1/0001 00:00:00.
DateTime ParseSaveTime(std::string_view text);
// The same, but says when the text did not parse.
std::optional<DateTime> TryParseSaveTime(std::string_view text);

}  // namespace hf::game
