// Keeps what is typed in the browser: in localStorage while the office keeps figures, so a
// reload or a closed tab brings it back; in sessionStorage when it keeps nothing, so that
// nothing outlives the open tab.
const KEY = 'pyrelkin.buyer';

function storeOf(keepsFigures) {
  try {
    return keepsFigures ? window.localStorage : window.sessionStorage;
  } catch {
    return null;
  }
}

// Figures a store may still hold from before the office kept nothing are removed.
export function openKeeping(keepsFigures) {
  const store = storeOf(keepsFigures);
  if (!keepsFigures) {
    try {
      window.localStorage.removeItem(KEY);
    } catch {
      // No local store at all: nothing kept there.
    }
  }
  return {
    load() {
      try {
        const kept = JSON.parse(store?.getItem(KEY) ?? 'null');
        return kept && typeof kept === 'object' ? kept : null;
      } catch {
        return null;
      }
    },
    save(kept) {
      try {
        store?.setItem(KEY, JSON.stringify(kept));
      } catch {
        // A full or refused store keeps nothing; the page goes on.
      }
    },
    clear() {
      try {
        store?.removeItem(KEY);
      } catch {
        // As above.
      }
    },
  };
}
