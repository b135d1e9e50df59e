// The progress dialog's text: the phase, the file's name and the page.
#include <cstring>

#include "viewer/print/print_dialogs.h"
#include "viewer/print/print_job.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_LOADING = 350;
constexpr int IDS_PREPARING = 351;
constexpr int IDS_PRINTING = 352;

void LoadWord(HINSTANCE instance, int id, char (&word)[kProgressWordSize], const char* builtIn) {
  if (LoadString(instance, static_cast<UINT>(id), word, sizeof word) == 0)
    lstrcpyn(word, builtIn, sizeof word);
}

// The three words, read once a run.
void LoadProgressWords(PrintJobState& job) {
  if (job.wordsLoaded) return;
  const HINSTANCE instance = g_ViewerState.instance;
  LoadWord(instance, IDS_LOADING, job.loadingWord, "Loading");
  LoadWord(instance, IDS_PREPARING, job.preparingWord, "Preparing");
  LoadWord(instance, IDS_PRINTING, job.printingWord, "Printing");
  job.wordsLoaded = true;
}

}  // namespace

void ShowPrintProgress(int page) {
  PrintJobState& job = g_ViewerState.printJob;
  LoadProgressWords(job);
  const char* path = job.document != nullptr ? job.document->filePath : "";
  const char* slash = std::strrchr(path, '\\');
  const char* name = slash != nullptr ? slash + 1 : path;
  // A word, a name of at most 255 characters and a page number.
  char text[kProgressWordSize + 256 + 16];
  if (page > 0) {
    const char* word = job.loadingPhase     ? job.loadingWord
                       : job.preparingPhase ? job.preparingWord
                                            : job.printingWord;
    wsprintf(text, "%s %s, page %d", word, name, page);
  } else {
    wsprintf(text, "%s %s", job.printingWord, name);
  }
  if (job.progressDialog == 0) return;
  // The same text again is not drawn again: the band loop sets it for
  // every band.
  char shown[sizeof text];
  GetDlgItemText(job.progressDialog, IDC_PRINT_PROGRESS, shown, sizeof shown);
  if (lstrcmp(shown, text) != 0) SetDlgItemText(job.progressDialog, IDC_PRINT_PROGRESS, text);
}
