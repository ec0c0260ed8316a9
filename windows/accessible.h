#pragma once
// The game's own IAccessible objects: one for each control's window and one
// for the announcer, answered on WM_GETOBJECT. Each takes what it tells from
// the forms layer as it stands at the question (name, description, state,
// place); what it does not know itself (its parent, its neighbours) it asks
// of the system's proxy for the same window.
#include <windows.h>
#include <oleacc.h>

#include <string>

#include "forms/form.h"

namespace forms::win32 {

class Accessible : public IAccessible {
public:
    explicit Accessible(HWND window);
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // The answer to WM_GETOBJECT for the window's client area.
    LRESULT answer(WPARAM wparam);
    // The window is going: every later question fails, and clients let go.
    void disconnect();
    HWND window() const { return window_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: none (clients call IAccessible directly)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    virtual ~Accessible();
    virtual std::wstring name() const = 0;
    virtual std::wstring description() const { return {}; }
    virtual long role() const = 0;
    virtual long state() const;
    // Empty: the object has no default action.
    virtual std::wstring default_action() const { return {}; }
    virtual void do_default_action() {}
    virtual bool take_focus() { return false; }
    IAccessible* proxy() const { return proxy_; }

private:
    // Whether `child` names the object itself (the only one it answers for).
    bool is_self(const VARIANT& child) const;
    bool gone() const { return window_ == nullptr; }

    LONG references_ = 1;
    HWND window_;
    IAccessible* proxy_ = nullptr;
};

// What a control's object asks of the window that shows the form.
class AccessibleHost {
public:
    virtual ~AccessibleHost() = default;
    // The control's click, as the mouse gives it, once the client's call has
    // returned.
    virtual void click_later(const Control& control) = 0;
    virtual void focus(const Control& control) = 0;
};

// A control: a push button or a static text, named by its accessible name or
// else its caption, described by its accessible description.
Accessible* make_control_accessible(HWND window, const Form& form, const Control& control, AccessibleHost& host);

// The announcer: a static text named by the last announcement.
class AnnouncerAccessible final : public Accessible {
public:
    using Accessible::Accessible;
    void set_text(std::wstring text) { text_ = std::move(text); }

protected:
    std::wstring name() const override { return text_; }
    long role() const override { return ROLE_SYSTEM_STATICTEXT; }
    long state() const override { return Accessible::state() | STATE_SYSTEM_READONLY; }

private:
    std::wstring text_;
};

} // namespace forms::win32
