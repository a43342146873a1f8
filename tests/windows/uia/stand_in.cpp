// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for Windows' uiautomationcore.dll, for reading under Wine what the game tells
// Windows' screen readers. Qt's UI Automation layer loads the library from the system folder and
// calls only the functions below: the stand-in says that clients listen, so that Qt raises its
// events, and writes each event with its sender to the file AQUASTREL_UIA_LOG names (UTF-8, one
// line each, fields apart by tabs). Each request for the window's root object (WM_GETOBJECT with
// UiaRootObjectId, sent by request_tree.exe) writes the whole tree of providers below the root
// Qt hands back, walked in the game's own thread.
//
// Lines:
//   focus       SENDER
//   event       ID SENDER
//   property    ID VALUE SENDER
//   notification KIND PROCESSING TEXT SENDER
//   tree-begin / node DEPTH TYPE NAME / tree-end
// where SENDER is the path of "type:name" from the top object down to the sender, apart by " > ".
#include <windows.h>

#include <initguid.h>

#include <uiautomation.h>

#include <string>
#include <vector>

namespace {

const wchar_t* TypeName(int type) {
    switch (type) {
    case UIA_ButtonControlTypeId:
        return L"button";
    case UIA_CheckBoxControlTypeId:
        return L"checkbox";
    case UIA_GroupControlTypeId:
        return L"group";
    case UIA_ListControlTypeId:
        return L"list";
    case UIA_ListItemControlTypeId:
        return L"listitem";
    case UIA_MenuBarControlTypeId:
        return L"menubar";
    case UIA_MenuItemControlTypeId:
        return L"menuitem";
    case UIA_PaneControlTypeId:
        return L"pane";
    case UIA_RadioButtonControlTypeId:
        return L"radiobutton";
    case UIA_StatusBarControlTypeId:
        return L"statusbar";
    case UIA_TextControlTypeId:
        return L"text";
    case UIA_WindowControlTypeId:
        return L"window";
    case UIA_EditControlTypeId:
        return L"edit";
    case UIA_CustomControlTypeId:
        return L"custom";
    default:
        return nullptr;
    }
}

// A variant as text: strings as they are (tabs and line ends as spaces), numbers in decimal.
std::wstring Text(const VARIANT& v) {
    std::wstring text;
    if (v.vt == VT_BSTR && v.bstrVal)
        text.assign(v.bstrVal, SysStringLen(v.bstrVal));
    else if (v.vt == VT_I4)
        text = std::to_wstring(v.lVal);
    else if (v.vt == VT_BOOL)
        text = v.boolVal ? L"true" : L"false";
    else if (v.vt == VT_R8)
        text = std::to_wstring(v.dblVal);
    else if (v.vt != VT_EMPTY)
        text = L"?vt" + std::to_wstring(v.vt);
    for (wchar_t& c : text)
        if (c == L'\t' || c == L'\n' || c == L'\r')
            c = L' ';
    return text;
}

std::wstring Property(IRawElementProviderSimple* provider, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(provider->GetPropertyValue(id, &v)))
        return L"?";
    std::wstring text = Text(v);
    VariantClear(&v);
    return text;
}

// "type:name" of a provider.
std::wstring Described(IUnknown* object) {
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(object->QueryInterface(IID_IRawElementProviderSimple,
                                      reinterpret_cast<void**>(&provider))))
        return L"?:?";
    VARIANT v;
    VariantInit(&v);
    std::wstring type = L"?";
    if (SUCCEEDED(provider->GetPropertyValue(UIA_ControlTypePropertyId, &v)) && v.vt == VT_I4) {
        const wchar_t* name = TypeName(v.lVal);
        type = name ? name : std::to_wstring(v.lVal);
    }
    VariantClear(&v);
    const std::wstring described = type + L":" + Property(provider, UIA_NamePropertyId);
    provider->Release();
    return described;
}

IRawElementProviderFragment* AsFragment(IUnknown* object) {
    IRawElementProviderFragment* fragment = nullptr;
    if (FAILED(object->QueryInterface(IID_IRawElementProviderFragment,
                                      reinterpret_cast<void**>(&fragment))))
        return nullptr;
    return fragment;
}

IRawElementProviderFragment* Next(IRawElementProviderFragment* from, NavigateDirection direction) {
    IRawElementProviderFragment* next = nullptr;
    if (FAILED(from->Navigate(direction, &next)))
        return nullptr;
    return next;
}

// The sender and its ancestors, from the top one down.
std::wstring Path(IRawElementProviderSimple* sender) {
    std::vector<std::wstring> chain{Described(sender)};
    IRawElementProviderFragment* at = AsFragment(sender);
    for (int depth = 0; at && depth < 32; ++depth) {
        IRawElementProviderFragment* parent = Next(at, NavigateDirection_Parent);
        at->Release();
        at = parent;
        if (at)
            chain.push_back(Described(at));
    }
    if (at)
        at->Release();
    std::wstring path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += (path.empty() ? L"" : L" > ") + *it;
    return path;
}

void Write(const std::wstring& line) {
    static HANDLE file = INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        wchar_t name[MAX_PATH];
        const DWORD n = GetEnvironmentVariableW(L"AQUASTREL_UIA_LOG", name, MAX_PATH);
        if (n == 0 || n >= MAX_PATH)
            return;
        file = CreateFileW(name, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
    }
    const std::wstring whole = line + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, whole.data(), static_cast<int>(whole.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, whole.data(), static_cast<int>(whole.size()), bytes.data(),
                        size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void WriteTree(IRawElementProviderFragment* node, int depth, int& budget) {
    const std::wstring described = Described(node);
    const std::size_t colon = described.find(L':');
    Write(L"node\t" + std::to_wstring(depth) + L"\t" + described.substr(0, colon) + L"\t" +
          described.substr(colon + 1));
    if (--budget <= 0 || depth >= 16)
        return;
    IRawElementProviderFragment* child = Next(node, NavigateDirection_FirstChild);
    while (child && budget > 0) {
        WriteTree(child, depth + 1, budget);
        IRawElementProviderFragment* sibling = Next(child, NavigateDirection_NextSibling);
        child->Release();
        child = sibling;
    }
    if (child)
        child->Release();
}

} // namespace

extern "C" {

BOOL WINAPI UiaClientsAreListening() {
    return TRUE;
}

// The real one hands the provider to the client that asked; here the request only asks for the
// tree. The provider stays referenced, as the real library keeps it.
LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM lParam,
                                           IRawElementProviderSimple* root) {
    if (static_cast<LONG>(lParam) != UiaRootObjectId || !root)
        return 0;
    Write(L"tree-begin");
    if (IRawElementProviderFragment* fragment = AsFragment(root)) {
        int budget = 5000;
        WriteTree(fragment, 0, budget);
        fragment->Release();
    }
    Write(L"tree-end");
    return 0;
}

// The window's own provider, which the system would give: none here.
HRESULT WINAPI UiaHostProviderFromHwnd(HWND, IRawElementProviderSimple** provider) {
    if (!provider)
        return E_INVALIDARG;
    *provider = nullptr;
    return S_OK;
}

HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* sender, EVENTID id) {
    if (!sender)
        return E_INVALIDARG;
    if (id == UIA_AutomationFocusChangedEventId)
        Write(L"focus\t" + Path(sender));
    else
        Write(L"event\t" + std::to_wstring(id) + L"\t" + Path(sender));
    return S_OK;
}

HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* sender,
                                                      PROPERTYID id, VARIANT, VARIANT value) {
    if (!sender)
        return E_INVALIDARG;
    Write(L"property\t" + std::to_wstring(id) + L"\t" + Text(value) + L"\t" + Path(sender));
    return S_OK;
}

// Windows 10's notification, which Wine's headers do not declare: the kind and the processing
// are enumerations, the text and the activity strings.
HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple* sender, int kind,
                                         int processing, BSTR text, BSTR) {
    if (!sender)
        return E_INVALIDARG;
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = text;
    Write(L"notification\t" + std::to_wstring(kind) + L"\t" + std::to_wstring(processing) + L"\t" +
          Text(v) + L"\t" + Path(sender));
    return S_OK;
}

} // extern "C"
