#pragma once

namespace vorlick {

// Lets every pending event run (posted events, the FTP component's events, timer ticks, input) before the caller
// takes its next step. Handlers run inside the caller.
void Pump();

// Pump, then wait up to `milliseconds` for further events and let them run too: a loop that polls a condition
// this way keeps the program responsive without spinning the processor.
void PumpAWhile(int milliseconds);

} // namespace vorlick
