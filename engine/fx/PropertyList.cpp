/*
 * Turns property list text into a flat dictionary with a single forward pass and no document tree.
 * PropertyList::parse checks the size and hands the text to a Reader, whose cursor m_pos the
 * helpers share: each one consumes what it recognises and leaves the cursor where the next one
 * starts. document() checks the outer tags, readDict() loops over the key and value pairs, and
 * skipElement() recurses through values that are not kept. A failed helper ends the whole parse,
 * since nothing rewinds the cursor, and the first reason recorded is the one the caller sees.
 */
#include "engine/fx/PropertyList.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vk {
namespace {

// Holds a view of the text and a reference to the caller's error string, so both must outlive it.
// It serves one document, because the cursor is never set back to the start.
class Reader {
public:
    Reader(std::string_view text, std::string& error) : m_s(text), m_error(error) {}

    std::optional<PropertyList::Dict> document() {
        if (!skipProlog()) return std::nullopt;
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing) || name != "plist" || selfClosing)
            return fail("the file is not a property list");
        skipSpace();
        if (!openTag(name, selfClosing) || name != "dict")
            return fail("a property list of particles holds one dictionary");
        PropertyList::Dict dict;
        // A self-closing <dict/> has no closing tag to read, so it skips readDict and gives an
        // empty dictionary, which counts as success.
        if (!selfClosing && !readDict(dict)) return std::nullopt;
        skipSpace();
        if (!closeTag("plist")) return fail("the property list is not closed");
        // The result can be dropped: an unclosed comment leaves the cursor in front of it, so the
        // check below fails, and the reason already recorded is kept.
        skipMisc();
        if (m_pos != m_s.size()) return fail("text after the end of the property list");
        return dict;
    }

private:
    // Keeps the first reason only. The innermost helper fails first and knows most, so callers can
    // add their own broader message without overwriting it.
    std::nullopt_t fail(const std::string& why) {
        if (m_error.empty()) m_error = why;
        return std::nullopt;
    }
    bool failed(const std::string& why) {
        fail(why);
        return false;
    }
    bool atEnd() const { return m_pos >= m_s.size(); }
    // The cursor never passes the end of the text, which substr needs in order not to throw; at
    // the end it yields an empty view and no prefix matches.
    bool startsWith(std::string_view p) const { return m_s.substr(m_pos, p.size()) == p; }
    void skipSpace() {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(m_s[m_pos])))
            ++m_pos;
    }
    // Moves just past the end mark, or leaves the cursor alone when the mark is not found.
    bool skipUntil(std::string_view end) {
        const auto at = m_s.find(end, m_pos);
        if (at == std::string_view::npos) return false;
        m_pos = at + end.size();
        return true;
    }
    // Spaces, comments, processing instructions.
    bool skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!skipUntil("-->")) return failed("an unclosed comment");
            } else if (startsWith("<?")) {
                if (!skipUntil("?>")) return failed("an unclosed declaration");
            } else {
                return true;
            }
        }
    }
    // Loops because comments and declarations may stand on both sides of the document type.
    bool skipProlog() {
        for (;;) {
            if (!skipMisc()) return false;
            if (startsWith("<!DOCTYPE") || startsWith("<!doctype")) {
                if (!skipUntil(">")) return failed("an unclosed document type");
                continue;
            }
            return true;
        }
    }
    // <name attr="..."> or <name/>; attributes are skipped.
    bool openTag(std::string& name, bool& selfClosing) {
        if (!skipMisc()) return false;
        // A plain mismatch returns false without a reason, so the caller can say what it expected
        // there.
        if (atEnd() || m_s[m_pos] != '<' || startsWith("</")) return false;
        ++m_pos;
        name.clear();
        while (!atEnd() &&
               (std::isalnum(static_cast<unsigned char>(m_s[m_pos])) || m_s[m_pos] == '_'))
            name += m_s[m_pos++];
        if (name.empty()) return false;
        // Tracks the open quote, so that a '>' inside an attribute value does not end the tag.
        char quote = 0;
        while (!atEnd()) {
            const char c = m_s[m_pos++];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // The cursor is already past the '>', so m_pos - 2 is the character before it. For
                // <true/> the name stops at '/', the loop passes over it, and the '>' then finds
                // it there.
                selfClosing = m_pos >= 2 && m_s[m_pos - 2] == '/';
                return true;
            } else if (c == '<') {
                return false;
            }
        }
        return false;
    }
    bool closeTag(std::string_view name) {
        if (!skipMisc()) return false;
        if (!startsWith("</")) return false;
        m_pos += 2;
        // This compares only a prefix; the '>' demanded after optional spaces is what rejects
        // </dictx> when "dict" is expected.
        if (m_s.substr(m_pos, name.size()) != name) return false;
        m_pos += name.size();
        skipSpace();
        if (atEnd() || m_s[m_pos] != '>') return false;
        ++m_pos;
        return true;
    }
    // Character data up to the next tag, with the five standard entities and numeric ones.
    bool text(std::string& out) {
        out.clear();
        // Running out of input is not an error here: the callers notice it when they look for the
        // closing tag.
        while (!atEnd() && m_s[m_pos] != '<') {
            const char c = m_s[m_pos++];
            if (c != '&') {
                out += c;
                continue;
            }
            const auto semi = m_s.find(';', m_pos);
            // The limit of ten characters keeps a stray '&' from pairing with a semicolon much
            // further on.
            if (semi == std::string_view::npos || semi - m_pos > 10)
                return failed("a broken character reference");
            const std::string_view ent = m_s.substr(m_pos, semi - m_pos);
            m_pos = semi + 1;
            if (ent == "amp")
                out += '&';
            else if (ent == "lt")
                out += '<';
            else if (ent == "gt")
                out += '>';
            else if (ent == "quot")
                out += '"';
            else if (ent == "apos")
                out += '\'';
            else if (ent.size() > 1 && ent[0] == '#') {
                // Both "#x41" and "#65" give 'A': the first leaves "41" to read in base 16, the
                // second "65" in base 10.
                const bool hex = ent[1] == 'x';
                const std::string digits(ent.substr(hex ? 2 : 1));
                char* end = nullptr;
                const long cp = std::strtol(digits.c_str(), &end, hex ? 16 : 10);
                // Only 1 to 127 is accepted, so the value fits one char and needs no encoding. The
                // test of *end refuses trailing characters, as in "#65z".
                if (digits.empty() || *end || cp <= 0 || cp > 0x7F)
                    return failed("a character reference outside plain text");
                out += char(cp);
            } else {
                return failed("an unknown character reference");
            }
        }
        return true;
    }
    // Expects the opening tag to be consumed already, and takes text up to the first '<', so a
    // child element inside a key, number or string is an error.
    bool element(const std::string& name, std::string& content) {
        if (!text(content)) return false;
        if (!closeTag(name)) return failed("<" + name + "> is not closed");
        return true;
    }
    // Skips a nested element (and everything inside), bounded in depth.
    bool skipElement(const std::string& name, bool selfClosing, int depth) {
        // The caller passes 1 for the outermost skipped element, so the seventeenth level fails.
        // This bounds the recursion, and with it the stack.
        if (depth > PropertyList::kMaxDepth) return failed("the property list nests too deeply");
        if (selfClosing) return true;
        for (;;) {
            // The text is thrown away but still decoded, so a broken character reference inside a
            // skipped array rejects the whole file.
            std::string ignored;
            if (!text(ignored)) return false;
            if (atEnd()) return failed("<" + name + "> is not closed");
            if (startsWith("</")) return closeTag(name) || failed("<" + name + "> is not closed");
            std::string inner;
            bool innerSelf = false;
            if (!openTag(inner, innerSelf)) return failed("a broken tag");
            if (!skipElement(inner, innerSelf, depth + 1)) return false;
        }
    }
    // Trims the content, so " 1.5\n" reads as 1.5, and copies it because strtod needs a terminated
    // string. On failure `out` may hold a leftover value and must not be used.
    bool number(const std::string& content, double& out) {
        std::string t(content);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
            t.pop_back();
        std::size_t lead = 0;
        while (lead < t.size() && std::isspace(static_cast<unsigned char>(t[lead])))
            ++lead;
        t.erase(0, lead);
        if (t.empty() || t.size() > 64) return false;
        char* end = nullptr;
        errno = 0;
        out = std::strtod(t.c_str(), &end);
        // Each test catches something else: *end refuses "12px", errno refuses "1e999", and
        // isfinite refuses "inf" and "nan", which strtod accepts as numbers.
        return *end == '\0' && errno == 0 && std::isfinite(out);
    }
    // Starts after the opening <dict> and consumes the closing one. Entries are stored as they are
    // read, so on failure the dictionary is partly filled and document() discards it.
    bool readDict(PropertyList::Dict& dict) {
        for (;;) {
            if (!skipMisc()) return false;
            if (startsWith("</")) return closeTag("dict") || failed("<dict> is not closed");
            std::string name, key, content;
            bool selfClosing = false;
            if (!openTag(name, selfClosing) || name != "key" || selfClosing)
                return failed("a dictionary entry without a key");
            if (!element("key", key)) return false;
            if (!openTag(name, selfClosing)) return failed("the key \"" + key + "\" has no value");
            // Counts stored keys, so skipped values take no room; but once 512 are stored, any
            // further entry fails, even a repeated key.
            if (dict.size() >= PropertyList::kMaxKeys) return failed("too many keys");
            if (name == "true" || name == "false") {
                if (!selfClosing && !closeTag(name)) return failed("<" + name + "> is not closed");
                // Assignment makes the last value win when a key is repeated, here and for numbers
                // and strings.
                dict[key] = name == "true" ? 1.0 : 0.0;
            } else if (name == "real" || name == "integer") {
                if (selfClosing || !element(name, content)) return failed("an empty number");
                double v = 0;
                if (!number(content, v)) return failed("\"" + key + "\" is not a number");
                dict[key] = v;
            } else if (name == "string") {
                if (selfClosing)
                    dict[key] = std::string();
                else if (!element(name, content))
                    return false;
                else
                    dict[key] = content;
            } else if (name == "dict" || name == "array" || name == "data" || name == "date") {
                // The key is dropped along with its value, so a lookup finds it absent unless
                // another entry stored it.
                if (!skipElement(name, selfClosing, 1)) return false;
            } else {
                return failed("an unknown value <" + name + ">");
            }
        }
    }

    std::string_view m_s;
    std::size_t m_pos = 0;
    std::string& m_error;
};

} // namespace

std::optional<PropertyList::Dict> PropertyList::parse(std::string_view xml, std::string& error) {
    // Must come before reading: fail() keeps a text that is already there, so an old message would
    // hide the new reason.
    error.clear();
    if (xml.size() > kMaxBytes) {
        error = "the file is larger than a particle description can be";
        return std::nullopt;
    }
    Reader reader(xml, error);
    auto dict = reader.document();
    if (!dict && error.empty()) error = "the file is not a well-formed property list";
    return dict;
}

} // namespace vk
