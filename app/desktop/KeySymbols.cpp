// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeySymbols.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

namespace
{

// Keys outside Latin-1 that a shortcut is likely to use, with their keysyms.
constexpr std::array<std::pair<int, KeySymbols::Keysym>, 27> specialKeys{{
    {Qt::Key_Escape, 0xff1b},    {Qt::Key_Tab, 0xff09},     {Qt::Key_Backtab, 0xfe20},
    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Return, 0xff0d},  {Qt::Key_Enter, 0xff8d},
    {Qt::Key_Insert, 0xff63},    {Qt::Key_Delete, 0xffff},  {Qt::Key_Pause, 0xff13},
    {Qt::Key_Print, 0xff61},     {Qt::Key_Home, 0xff50},    {Qt::Key_End, 0xff57},
    {Qt::Key_Left, 0xff51},      {Qt::Key_Up, 0xff52},      {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54},      {Qt::Key_PageUp, 0xff55},  {Qt::Key_PageDown, 0xff56},
    {Qt::Key_Menu, 0xff67},      {Qt::Key_Help, 0xff6a},    {Qt::Key_ScrollLock, 0xff14},
    {Qt::Key_Space, 0x20},       {Qt::Key_Clear, 0xff0b},   {Qt::Key_SysReq, 0xff15},
    {Qt::Key_Select, 0xff60},    {Qt::Key_Execute, 0xff62}, {Qt::Key_Cancel, 0xff69},
}};

} // namespace

namespace KeySymbols
{

std::optional<Keysym> keysymForKey(Qt::Key key)
{
    const int code = int(key);
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return Keysym(0xffbe + (code - Qt::Key_F1));
    for (const auto& [qtKey, keysym] : specialKeys)
        if (qtKey == code)
            return keysym;
    // Latin-1 keysyms are the characters themselves.
    if ((code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff))
        return Keysym(code);
    return std::nullopt;
}

QString nameOfKeysym(Keysym keysym)
{
    char name[64];
    const int length = xkb_keysym_get_name(keysym, name, sizeof name);
    return length > 0 ? QString::fromLatin1(name, qMin(length, int(sizeof name) - 1)) : QString();
}

} // namespace KeySymbols
