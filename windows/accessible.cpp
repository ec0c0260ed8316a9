/*
 * Answers MSAA clients on behalf of a window. Accessible carries the COM side: reference counting,
 * argument checks and the answers once the window is gone; it asks virtual methods for the
 * content, which ControlAccessible reads from a form's control at each request. Parent and
 * navigation go to the system's standard object for the window, while clicks and focus go to the
 * host. Clients may hold references longer than the window lives, so disconnect() has to come
 * before the window and control are destroyed.
 */
#include "windows/accessible.h"

#include "windows/convert.h"

namespace forms::win32 {

namespace {

// Empty text is S_FALSE with a null string, MSAA's way of saying there is none. Otherwise the
// caller owns the BSTR and frees it.
HRESULT give_text(const std::wstring& text, BSTR* out)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT give_long(long value, VARIANT* out)
{
    if (out == nullptr) return E_INVALIDARG;
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// Holds references and owns none of them: form, control and host must stay alive until
// disconnect().
class ControlAccessible final : public Accessible {
public:
    ControlAccessible(HWND window, const Form& form, const Control& control, AccessibleHost& host)
        : Accessible(window), form_(form), control_(control), host_(host)
    {
    }

protected:
    std::wstring name() const override
    {
        // The accessible name wins and the caption stands in for it: caption "7" with no
        // accessible name reads as "7".
        const std::string& name = control_.accessible_name();
        return widen(name.empty() ? control_.current_caption() : name);
    }
    std::wstring description() const override { return widen(control_.accessible_description()); }
    long role() const override
    {
        return control_.kind() == ControlKind::CommandButton ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_STATICTEXT;
    }
    long state() const override
    {
        long s = Accessible::state();
        // The order matters: labels and disabled buttons return here, so neither is ever reported
        // as focusable, focused or pressed.
        if (control_.kind() == ControlKind::Label) return s | STATE_SYSTEM_READONLY;
        if (!control_.enabled()) return s | STATE_SYSTEM_UNAVAILABLE;
        if (control_.can_focus()) s |= STATE_SYSTEM_FOCUSABLE;
        // Both tests are needed, as the form can keep an active control while the keyboard focus
        // is in another window. GetFocus sees only the calling thread's windows, so this must run
        // on the window's own thread.
        if (form_.current_active_control() == &control_ && GetFocus() == window()) s |= STATE_SYSTEM_FOCUSED;
        if (SendMessageW(window(), BM_GETSTATE, 0, 0) & BST_PUSHED) s |= STATE_SYSTEM_PRESSED;
        return s;
    }
    std::wstring default_action() const override
    {
        // Empty means no action; get_accDefaultAction and accDoDefaultAction both turn it into
        // DISP_E_MEMBERNOTFOUND.
        if (control_.kind() != ControlKind::CommandButton || !control_.enabled()) return {};
        // The system's word for a button's action, in the system's language,
        // where its proxy has one (wine's has none).
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR word = nullptr;
        std::wstring action = L"Press";
        if (proxy() != nullptr && proxy()->get_accDefaultAction(self, &word) == S_OK && word != nullptr &&
            SysStringLen(word) > 0)
            action.assign(word, SysStringLen(word));
        // Accepts null, so it serves the paths where the proxy is absent or gave no word.
        SysFreeString(word);
        return action;
    }
    // Returns nothing, so the S_OK a client gets says only that the click was handed to the host.
    void do_default_action() override { host_.click_later(control_); }
    bool take_focus() override
    {
        if (!control_.can_focus()) return false;
        host_.focus(control_);
        return true;
    }

private:
    const Form& form_;
    const Control& control_;
    AccessibleHost& host_;
};

} // namespace

Accessible::Accessible(HWND window) : window_(window)
{
    // Failure is tolerated: the users of the proxy test it for null. On success this object owns
    // the reference and releases it in the destructor.
    void* proxy = nullptr;
    if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), &proxy)))
        proxy_ = static_cast<IAccessible*>(proxy);
}

Accessible::~Accessible()
{
    if (proxy_ != nullptr) proxy_->Release();
}

// Makes the window's reply to a client's request for its object. LresultFromObject takes the
// references it needs itself; 0 tells the system there is no object.
LRESULT Accessible::answer(WPARAM wparam)
{
    if (gone()) return 0;
    return LresultFromObject(__uuidof(IAccessible), wparam, static_cast<IAccessible*>(this));
}

void Accessible::disconnect()
{
    // Cleared first, because CoDisconnectObject cuts off only clients in other processes. Pointers
    // held within this process stay usable, and the caller's own reference is still to be
    // released.
    window_ = nullptr;
    CoDisconnectObject(static_cast<IAccessible*>(this), 0);
}

// The window has no child elements, so CHILDID_SELF is the one id accepted.
bool Accessible::is_self(const VARIANT& child) const { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

HRESULT Accessible::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr) return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three
    // and keeps the COM identity the same.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Accessible::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG Accessible::Release()
{
    // The count is kept in a local because the object may be deleted before the return.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// No type information is offered and the other IDispatch methods refuse, so clients must call
// through the IAccessible interface directly.
HRESULT Accessible::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = 0;
    return S_OK;
}
HRESULT Accessible::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT Accessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

HRESULT Accessible::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    if (gone() || proxy_ == nullptr) return RPC_E_DISCONNECTED;
    return proxy_->get_accParent(parent);
}

HRESULT Accessible::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = 0;
    return gone() ? RPC_E_DISCONNECTED : S_OK;
}

HRESULT Accessible::get_accChild(VARIANT, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    return gone() ? RPC_E_DISCONNECTED : E_INVALIDARG;
}

HRESULT Accessible::get_accName(VARIANT child, BSTR* out)
{
    // Checked before name(), which reads a control that may no longer exist. The other content
    // getters keep this order.
    if (gone()) return RPC_E_DISCONNECTED;
    if (!is_self(child)) return E_INVALIDARG;
    return give_text(name(), out);
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR* out)
{
    if (out != nullptr) *out = nullptr;
    if (gone()) return RPC_E_DISCONNECTED;
    return is_self(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT Accessible::get_accDescription(VARIANT child, BSTR* out)
{
    if (gone()) return RPC_E_DISCONNECTED;
    if (!is_self(child)) return E_INVALIDARG;
    return give_text(description(), out);
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT* out)
{
    if (gone()) return RPC_E_DISCONNECTED;
    if (!is_self(child)) return E_INVALIDARG;
    return give_long(role(), out);
}

// The part common to all kinds; overrides add their bits to it. IsWindowVisible also looks at the
// parents, so a control in a hidden form counts as invisible.
long Accessible::state() const
{
    long s = 0;
    if (!IsWindowVisible(window_)) s |= STATE_SYSTEM_INVISIBLE;
    return s;
}

HRESULT Accessible::get_accState(VARIANT child, VARIANT* out)
{
    if (gone()) return RPC_E_DISCONNECTED;
    if (!is_self(child)) return E_INVALIDARG;
    return give_long(state(), out);
}

HRESULT Accessible::get_accHelp(VARIANT, BSTR* out)
{
    if (out != nullptr) *out = nullptr;
    return gone() ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT Accessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic)
{
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return gone() ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT Accessible::get_accKeyboardShortcut(VARIANT, BSTR* out)
{
    if (out != nullptr) *out = nullptr;
    return gone() ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT Accessible::get_accFocus(VARIANT* out)
{
    if (out == nullptr) return E_INVALIDARG;
    VariantInit(out);
    if (gone()) return RPC_E_DISCONNECTED;
    // S_FALSE with an empty VARIANT: the focus is elsewhere.
    if (GetFocus() != window_) return S_FALSE;
    return give_long(CHILDID_SELF, out);
}

HRESULT Accessible::get_accSelection(VARIANT* out)
{
    if (out != nullptr) VariantInit(out);
    return gone() ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT Accessible::get_accDefaultAction(VARIANT child, BSTR* out)
{
    if (gone()) return RPC_E_DISCONNECTED;
    if (!is_self(child)) return E_INVALIDARG;
    const std::wstring action = default_action();
    // Handled apart from give_text, which would answer S_FALSE: having no action is reported as an
    // unsupported property.
    if (action.empty()) {
        if (out != nullptr) *out = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    return give_text(action, out);
}

HRESULT Accessible::accSelect(long flags, VARIANT child)
{
    if (gone()) return RPC_E_DISCONNECTED;
    if (!is_self(child)) return E_INVALIDARG;
    // An exact match, so combinations are refused too: SELFLAG_TAKEFOCUS with
    // SELFLAG_TAKESELECTION is 3, not 1.
    if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
    return take_focus() ? S_OK : S_FALSE;
}

HRESULT Accessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    *left = *top = *width = *height = 0;
    if (gone()) return RPC_E_DISCONNECTED;
    if (!is_self(child)) return E_INVALIDARG;
    // In physical screen pixels: the process is per-monitor aware.
    RECT r{};
    // The rectangle holds edges while MSAA wants sizes: left 100 and right 180 give a width of 80.
    if (!GetWindowRect(window_, &r)) return E_FAIL;
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

HRESULT Accessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end != nullptr) VariantInit(end);
    if (gone() || proxy_ == nullptr) return RPC_E_DISCONNECTED;
    return proxy_->accNavigate(direction, start, end);
}

HRESULT Accessible::accHitTest(long x, long y, VARIANT* out)
{
    if (out == nullptr) return E_INVALIDARG;
    VariantInit(out);
    if (gone()) return RPC_E_DISCONNECTED;
    RECT r{};
    GetWindowRect(window_, &r);
    const POINT p{x, y};
    // The right and bottom edges are outside: with left 100 and right 180, x 179 hits and 180
    // misses. If GetWindowRect failed, the zeroed rectangle contains no point.
    if (!PtInRect(&r, p)) return S_FALSE;
    return give_long(CHILDID_SELF, out);
}

HRESULT Accessible::accDoDefaultAction(VARIANT child)
{
    if (gone()) return RPC_E_DISCONNECTED;
    if (!is_self(child)) return E_INVALIDARG;
    // Asked afresh at each call, so a button disabled since the client read its action is refused.
    if (default_action().empty()) return DISP_E_MEMBERNOTFOUND;
    do_default_action();
    return S_OK;
}

HRESULT Accessible::put_accName(VARIANT, BSTR) { return gone() ? RPC_E_DISCONNECTED : E_NOTIMPL; }
HRESULT Accessible::put_accValue(VARIANT, BSTR) { return gone() ? RPC_E_DISCONNECTED : E_NOTIMPL; }

// The object is on the heap and deletes itself when Release() brings the count to zero; it must
// not be deleted directly.
Accessible* make_control_accessible(HWND window, const Form& form, const Control& control, AccessibleHost& host)
{
    return new ControlAccessible(window, form, control, host);
}

} // namespace forms::win32
