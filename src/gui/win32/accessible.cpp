/*
 * Gives each control a COM accessible object that wraps the system's standard one. AnswerGetObject
 * looks up two functions of oleacc.dll once, creates the standard object for the control's client
 * area, wraps it in ControlAccessible and passes it through LresultFromObject. The wrapper answers
 * the name and description, and for the status line and text boxes the role and value; other calls
 * go to the wrapped object. NotifyValueChanged tells listening readers to ask for the value again.
 */
#include "gui/win32/accessible.h"

#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "gui/common/control_table.h"
#include "text/codec.h"

namespace orlinde {

namespace {

// oleacc.dll is looked up when first asked for, so that the program imports no library beyond
// those every system loads anyway, and starts where it is missing.
struct AccessibilityFunctions {
  using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

  // Each pointer stays null when the library or its export cannot be found, and AnswerGetObject
  // then gives no answer.
  CreateStdAccessibleObjectFunction create_std_accessible_object = nullptr;
  LresultFromObjectFunction lresult_from_object = nullptr;
};

template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  // GetProcAddress's result is first made a plain function pointer, so the cast to the typed
  // pointer is between two function pointer types.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const AccessibilityFunctions& AccessibilityApi() {
  // A function-local static is built once, on the first call, even with several threads; the
  // library is never freed here, so the pointers stay valid for the rest of the program.
  static const AccessibilityFunctions functions = [] {
    AccessibilityFunctions f;
    if (const HMODULE oleacc = LoadLibraryW(L"oleacc.dll")) {
      f.create_std_accessible_object =
          Lookup<AccessibilityFunctions::CreateStdAccessibleObjectFunction>(
              oleacc, "CreateStdAccessibleObject");
      f.lresult_from_object =
          Lookup<AccessibilityFunctions::LresultFromObjectFunction>(oleacc, "LresultFromObject");
    }
    return f;
  }();
  return functions;
}

// CHILDID_SELF stands for the control as a whole; any other id names one of the system object's
// child elements.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

std::u16string Utf16Of(std::string_view utf8) { return TextToUtf16(Utf8ToText(utf8)); }

// The length is passed, so the whole text is copied however many null units it holds; a null
// result means the allocation failed, which callers answer with E_OUTOFMEMORY.
BSTR NewString(const std::u16string& text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                           static_cast<UINT>(text.size()));
}

// The system's accessible object of a control with the control table's name and description
// laid over it. It holds the control's window rather than the main window, so that a screen
// reader that keeps it past the window's end reads nothing rather than freed memory.
class ControlAccessible final : public IAccessible, public IOleWindow {
 public:
  // The object starts with one reference, owned by its creator, and takes over the reference to
  // `system` that its caller held, giving it up in the destructor. The row's fields are read once,
  // so later answers need no lookup.
  ControlAccessible(IAccessible* system, HWND window, Control control)
      : system_(system),
        window_(window),
        status_(RowOf(control).kind == ControlKind::kStatus),
        text_box_(RowOf(control).kind == ControlKind::kTextBox),
        name_(Utf16Of(RowOf(control).accessible_name)),
        description_(Utf16Of(RowOf(control).description)) {}
  ControlAccessible(const ControlAccessible&) = delete;
  ControlAccessible& operator=(const ControlAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IUnknown and IDispatch are answered with the IAccessible base, so asking for either gives
    // the same pointer each time, as COM's identity rule needs.
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
    } else if (id == __uuidof(IOleWindow)) {
      *object = static_cast<IOleWindow*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // Each pointer handed out carries its own reference for the caller to release.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    // The count is atomic so that references taken and dropped on different threads stay counted;
    // the object deletes itself as the last one goes.
    if (left == 0) delete this;
    return left;
  }

  // IOleWindow: the window the object stands for.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch: screen readers call the methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // No type information, so callers must use the interface's methods directly.
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // What the control table says of the control.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // Child elements keep the system's names; only the control itself takes the table's.
    if (!IsSelf(child)) return system_->get_accName(child, name);
    if (name == nullptr) return E_POINTER;
    *name = NewString(name_);
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    // A control with no description in the table keeps whatever the system object reports, rather
    // than an empty string.
    if (!IsSelf(child) || description_.empty()) {
      return system_->get_accDescription(child, description);
    }
    if (description == nullptr) return E_POINTER;
    *description = NewString(description_);
    return *description != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  // The status line is read as a status bar whose value is the figures it shows, and the big
  // boxes, which the system does not know as edit controls, as editable text whose value is
  // their text.
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!(status_ || text_box_) || !IsSelf(child)) return system_->get_accRole(child, role);
    if (role == nullptr) return E_POINTER;
    VariantInit(role);
    role->vt = VT_I4;
    // The status line answers ROLE_SYSTEM_STATUSBAR and a text box ROLE_SYSTEM_TEXT; every other
    // control went to the system object above.
    role->lVal = status_ ? ROLE_SYSTEM_STATUSBAR : ROLE_SYSTEM_TEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!(status_ || text_box_) || !IsSelf(child)) return system_->get_accValue(child, value);
    if (value == nullptr) return E_POINTER;
    // The buffer is sized from the reported length, and GetWindowTextW is allowed one unit more,
    // which the string's own terminating slot takes for the null it writes.
    std::u16string text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(window_), 0)),
                        u'\0');
    const int got = GetWindowTextW(window_, reinterpret_cast<wchar_t*>(text.data()),
                                   static_cast<int>(text.size()) + 1);
    // The string is cut to what was copied, which can be shorter than the length read first; a
    // failure or an empty window gives an empty value.
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    *value = NewString(text);
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // Everything else as the system answers it.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return system_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return system_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return system_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return system_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return system_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return system_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return system_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return system_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return system_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return system_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return system_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return system_->accDoDefaultAction(child);
  }
  // Renaming is refused, so a control's name stays the table's.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  // Private, so only Release destroys the object; it gives back the reference to the system object
  // taken over in the constructor.
  ~ControlAccessible() { system_->Release(); }

  std::atomic<ULONG> references_{1};
  IAccessible* system_;
  HWND window_;
  bool status_;
  bool text_box_;
  std::u16string name_;
  std::u16string description_;
};

}  // namespace

LRESULT AnswerGetObject(HWND window, Control control, WPARAM w, LPARAM l) {
  // The object's number comes as a DWORD, whatever the width of the parameter.
  if (static_cast<DWORD>(l) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
  const AccessibilityFunctions& api = AccessibilityApi();
  // Without both functions there is no object to give, and the control answers WM_GETOBJECT
  // itself.
  if (api.create_std_accessible_object == nullptr || api.lresult_from_object == nullptr) return 0;
  IAccessible* system = nullptr;
  // On failure nothing was created, so there is nothing to release.
  if (FAILED(api.create_std_accessible_object(window, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&system))) ||
      system == nullptr) {
    return 0;
  }
  auto* object = new ControlAccessible(system, window, control);
  const LRESULT result =
      api.lresult_from_object(__uuidof(IAccessible), w, static_cast<IAccessible*>(object));
  // LresultFromObject keeps its own reference for the caller of WM_GETOBJECT, so dropping the one
  // from `new` leaves the object alive only while the screen reader holds it; had it failed, this
  // release frees the object and, through its destructor, the system object too.
  object->Release();
  // A failure comes back as a negative error code, which is no answer to give.
  return result < 0 ? 0 : result;
}

void NotifyValueChanged(HWND window) {
  // The object and child ids match the client object AnswerGetObject hands out, so a reader
  // listening for the event asks that object for its value again.
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace orlinde
