#pragma once
#include <QtGlobal>
#ifdef Q_OS_WIN
#include <windows.h>

// Whether this Windows program runs under Wine, whose system DLLs differ from Windows' in a few
// things the tests name where they ask.
inline bool runningUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }
#endif
