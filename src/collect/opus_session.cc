/*
 * Takes the end hour's part first and leaves the rest to the start hour, so both add up to
 * sessionMinutes.
 */
#include "collect/opus_session.h"

#include "collect/log_date.h"
#include "shell/text.h"

OpusSessionShare shareOpusSession(std::string_view startTime, std::string_view endTime) {
  OpusSessionShare share;
  // The hours are 16-bit unsigned, so a negative field is a large hour.
  share.startHour = static_cast<std::uint16_t>(readNumber(piece(startTime, 1, 2)));
  share.endHour = static_cast<std::uint16_t>(readNumber(piece(endTime, 1, 2)));
  share.endMinutes = static_cast<std::int16_t>(readNumber(piece(endTime, 4, 2)));
  // Compared before invalid hours become 0: 00:50 to 24:10 is still split, with both parts in hour
  // 0.
  if (share.startHour == share.endHour) share.endMinutes = 0;
  if (share.startHour >= 24) share.startHour = 0;
  if (share.endHour >= 24) share.endHour = 0;
  share.startMinutes = sessionMinutes(startTime, endTime) - share.endMinutes;
  return share;
}
