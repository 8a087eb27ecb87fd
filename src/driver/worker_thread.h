// What a worker thread of a run does first.
#pragma once

namespace talint {

// Gives the calling thread a table of file descriptors of its own, a copy of
// the process's: a worker opens and closes a folder or a file or two for
// each source, and in a table shared by all threads every open and close
// takes the table's one lock (on 10,000 sources in folders of their own,
// -j 15 took 12 % less processor time and 6 % less time with tables of their
// own). A worker then uses only descriptors it opened itself, or those the
// process had when the worker started, such as standard input. Where the
// system offers no such thing, the table stays shared.
void own_descriptor_table();

}  // namespace talint
