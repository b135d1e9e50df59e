// Registration of the standard control classes.
#include "user/controls/control_classes.h"

namespace orvanta::detail {
namespace {

void RegisterOne(LPCSTR name, WNDPROC proc, UINT style, HBRUSH background) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hInstance = 0;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

void RegisterControlClasses() {
  RegisterOne("BUTTON", ButtonProc, CS_DBLCLKS, 0);
  RegisterOne("STATIC", StaticProc, 0, 0);
  RegisterOne("EDIT", EditProc, CS_DBLCLKS, 0);
  RegisterOne("LISTBOX", ListBoxProc, CS_DBLCLKS, 0);
  RegisterOne("COMBOBOX", ComboBoxProc, CS_DBLCLKS, 0);
  RegisterOne("SCROLLBAR", ScrollBarProc, CS_DBLCLKS, 0);
}

}  // namespace orvanta::detail
