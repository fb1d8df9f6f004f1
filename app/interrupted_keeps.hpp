#pragma once

namespace pyrelkin {

// Finishes or clears what keeps ended between their steps left in the kept folder open at
// folder: a ".NAME.new" beside a kept file NAME (NAME.json) is the newest figures when it is a
// whole buyer file changed no earlier than NAME (or NAME is missing: the first keep of a
// session), and is renamed over NAME, as the keep would have done; otherwise (cut short, older,
// a link, not a plain file) it is removed. A pair whose file a live session holds is left to
// that session: its keep is under way.
void finishInterruptedKeeps(int folder);

}  // namespace pyrelkin
