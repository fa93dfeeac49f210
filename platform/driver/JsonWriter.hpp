/*
 * Builds a JSON text piece by piece in one string, through calls that chain because they return
 * the writer itself. Two flags decide the separators: m_first says that the container just opened
 * is still empty, and m_afterKey that a key is waiting for its value. Keys, values and opening
 * brackets pass through comma() before adding their text. No stack of open containers is kept, so
 * the caller must pair begin and end calls and follow a key with a value.
 */
#pragma once

#include "engine/core/NumberText.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace vk {

// A small streaming JSON writer: enough for one-line dumps, with correct string escaping
// and the shortest float text that reads back the same.
class JsonWriter {
public:
    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }
    JsonWriter& key(std::string_view k) {
        comma();
        string(k);
        m_out += ':';
        m_afterKey = true;
        return *this;
    }
    JsonWriter& value(std::string_view s) {
        comma();
        string(s);
        return *this;
    }
    // Without this overload a string literal would pick value(bool), since a pointer converts to
    // bool more readily than to string_view, and would be written as true. A null pointer becomes
    // JSON null.
    JsonWriter& value(const char* s) { return s ? value(std::string_view(s)) : null(); }
    JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b) {
        comma();
        m_out += b ? "true" : "false";
        return *this;
    }
    JsonWriter& value(int i) {
        comma();
        m_out += std::to_string(i);
        return *this;
    }
    JsonWriter& value(float f) {
        comma();
        // JSON has no NaN or infinity. The text is added directly because comma() has already run:
        // calling null() here would run it again and give "x":,null after a key.
        if (!std::isfinite(f)) {
            m_out += "null";
            return *this;
        }
        m_out += shortestText(f == 0.0f ? 0.0f : f); // -0 reads as 0
        return *this;
    }
    // Kept apart from the float overload because 0.1f widened to double needs 0.10000000149011612
    // to read back the same, where 0.1 is enough for the float.
    JsonWriter& value(double d) {
        comma();
        if (!std::isfinite(d)) {
            m_out += "null";
            return *this;
        }
        m_out += shortestText(d == 0.0 ? 0.0 : d);
        return *this;
    }
    JsonWriter& null() {
        comma();
        m_out += "null";
        return *this;
    }
    const std::string& str() const { return m_out; }

private:
    JsonWriter& open(char c) {
        comma();
        m_out += c;
        m_first = true;
        return *this;
    }
    JsonWriter& close(char c) {
        m_out += c;
        // Set even when the container stayed empty, so that what follows [] gets its comma.
        m_first = false;
        return *this;
    }
    // For {"a":1,"b":2} the brace sets m_first, so "a" gets no comma; m_afterKey holds one back
    // before 1; "b" finds both flags false and gets one.
    void comma() {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        if (!m_first && !m_out.empty()) m_out += ',';
        m_first = false;
    }
    // Escapes what JSON requires and writes bytes that are not valid UTF-8 as U+FFFD, so the
    // line always parses (a settings key from a damaged file may hold any byte).
    void string(std::string_view s) {
        m_out += '"';
        for (std::size_t i = 0; i < s.size();) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80) {
                const std::size_t n = utf8Length(s, i);
                if (n == 0) {
                    m_out += "\\ufffd";
                    // Skips one byte only, so the bytes after it are tested again: E2 82 41 gives
                    // two replacement characters and then the letter A.
                    ++i;
                } else {
                    m_out.append(s.substr(i, n));
                    i += n;
                }
                continue;
            }
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    m_out += buf;
                } else {
                    m_out += char(c);
                }
            }
            ++i;
        }
        m_out += '"';
    }
    // The length of the well-formed UTF-8 sequence at i, or 0.
    static std::size_t utf8Length(std::string_view s, std::size_t i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c >= 0xF0 && c <= 0xF4  ? 4
                              : c >= 0xE0             ? 3
                              : c >= 0xC2 && c < 0xE0 ? 2
                                                      : 0;
        // A sequence cut off by the end of the text is refused before its bytes are read: E2 82 at
        // the end lacks its third byte.
        if (n == 0 || i + n > s.size()) return 0;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
        const unsigned char d = static_cast<unsigned char>(s[i + 1]);
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) ||
            (c == 0xF4 && d > 0x8F))
            return 0; // overlong, surrogate or beyond U+10FFFF
        return n;
    }
    std::string m_out;
    bool m_first = true;
    bool m_afterKey = false;
};

} // namespace vk
