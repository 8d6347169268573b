/*
 * Sets a record's stored date and time together, or leaves both untouched.
 */
#include "collect/log_key.h"

void moveResumePoint(ActivityRecord& record, LogKey key) {
  if (key.date != 0 && !isRealDate(key.date)) return;
  if (!isEarlier(resumePointOf(record), key)) return;
  record.logDate = key.date;
  record.logTime = key.time;
}
