#pragma once

class ReplyVerdict;

// Whether a change of a record that was not done may have met the record
// deleted by another session: the server refuses the delete of what is gone
// in its own words (no data found, nothing deleted), which say nothing of
// why, so the window reads the record to tell. A reply that never came, or
// could not be read, says nothing of the record.
bool MayMeanDeletedElsewhere(const ReplyVerdict& verdict);
