#pragma once
// Sends the won rides waiting in the data folder (common/RecordedRides.h) to the rating server
// to be replayed and verified, each file once at a time, after a progress record upload
// succeeded (the server holds a ride's upgrade levels against that record). A file goes once
// the server has it ("ride: road-N sent to be verified") or when the server will never take it
// (ER_BAD_REQUEST: not a recording it reads; ER_NO_REPLAY: a server that verifies nothing),
// with a line; after any other failure it waits for the next upload. Nothing without an account. Main thread.
namespace velvane::accounts {

void sendRecordedRides();

} // namespace velvane::accounts
