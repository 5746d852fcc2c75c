// vs.1.0 / vs.1.1 assembler: text -> the token stream described in tokens.h.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "platform/shader/tokens.h"

namespace {

using platform::vsh::Op;
using platform::vsh::RegType;
namespace vsh = platform::vsh;

// One row of the instruction table. `sources` leaves out the destination, so ParseLine expects
// sources + 1 operands: mad has 3 sources and takes 4. nop is the exception and takes none.
struct OpInfo {
    const char* name;
    Op op;
    int sources;
    int matrixRows;  // rows read from the second source by the m* macros
};

// Names are lower case because ParseLine lowers the mnemonic before comparing. The source count of
// def is not consulted, since ParseLine handles def on a path of its own.
const OpInfo kOps[] = {
    {"nop", Op::kNop, 0, 0},   {"mov", Op::kMov, 1, 0},   {"add", Op::kAdd, 2, 0},   {"sub", Op::kSub, 2, 0},
    {"mul", Op::kMul, 2, 0},   {"mad", Op::kMad, 3, 0},   {"dp3", Op::kDp3, 2, 0},   {"dp4", Op::kDp4, 2, 0},
    {"rcp", Op::kRcp, 1, 0},   {"rsq", Op::kRsq, 1, 0},   {"min", Op::kMin, 2, 0},   {"max", Op::kMax, 2, 0},
    {"slt", Op::kSlt, 2, 0},   {"sge", Op::kSge, 2, 0},   {"exp", Op::kExp, 1, 0},   {"log", Op::kLog, 1, 0},
    {"expp", Op::kExpp, 1, 0}, {"logp", Op::kLogp, 1, 0}, {"lit", Op::kLit, 1, 0},   {"dst", Op::kDst, 2, 0},
    {"frc", Op::kFrc, 1, 0},   {"m4x4", Op::kM4x4, 2, 4}, {"m4x3", Op::kM4x3, 2, 3}, {"m3x4", Op::kM3x4, 2, 4},
    {"m3x3", Op::kM3x3, 2, 3}, {"m3x2", Op::kM3x2, 2, 2}, {"def", Op::kDef, 0, 0},
};

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // For blank text b has reached e, so this is an empty string; substr accepts a start equal to
    // the size.
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    // The cast matters for bytes above 127: a negative char passed to tolower is undefined
    // behaviour.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lets an operand contain inner spaces: `c[ a0.x + 2 ]` and `c[a0.x+2]` reach the same comparisons
// in ParseRegister.
std::string RemoveSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// Parses a decimal register index of at most four digits.
bool ParseIndex(const std::string& s, uint32_t* out) {
    // Four digits keep the value at 9999 or less, so neither the loop below nor a later addition
    // of matrix rows can wrap. `out` stays untouched on failure.
    if (s.empty() || s.size() > 4) return false;
    uint32_t v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    *out = v;
    return true;
}

// Both letter sets are accepted and may be mixed, so `.rgb` equals `.xyz`. Upper case gives -1;
// ParseRegister has lowered the text before it gets here.
int ComponentOf(char c) {
    switch (c) {
        case 'x': case 'r': return 0;
        case 'y': case 'g': return 1;
        case 'z': case 'b': return 2;
        case 'w': case 'a': return 3;
        default: return -1;
    }
}

// A parsed operand before encoding. ParseRegister sets the flags it finds but clears none, so each
// operand needs a fresh object, or a minus sign would carry over to the next one.
struct Operand {
    RegType type = RegType::kTemp;
    uint32_t index = 0;
    bool relative = false;
    bool negate = false;
    std::string components;  // text after the dot, lower case; empty if none
};

// Works for one shader only: Run resets the line number but not the tokens or the version flag.
// The token stream is complete only when Run has returned true; after a failure it may end in the
// middle of an instruction.
class Assembler {
public:
    bool Run(const char* text, size_t length);
    const std::vector<DWORD>& tokens() const { return tokens_; }
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& message) {
        error_ = "line " + std::to_string(line_) + ": " + message;
        return false;
    }
    bool ParseLine(const std::string& line);
    bool ParseRegister(const std::string& text, Operand* out);
    bool EmitDestination(const Operand& d, Op op);
    bool EmitSource(const Operand& s, int extraRows);
    bool ParseFloat(const std::string& text, DWORD* bits);

    std::vector<DWORD> tokens_;
    std::string error_;
    int line_ = 0;
    bool haveVersion_ = false;
};

// Turns one operand's text into type, index, sign and swizzle text. It checks that the register
// exists, but not whether it may be read or written; EmitSource and EmitDestination decide that,
// and they also interpret the letters after the dot.
bool Assembler::ParseRegister(const std::string& raw, Operand* out) {
    std::string text = RemoveSpaces(raw);
    if (!text.empty() && text[0] == '-') {
        out->negate = true;
        text = text.substr(1);
    } else if (!text.empty() && text[0] == '+') {
        text = text.substr(1);
    }
    if (text.empty()) return Fail("missing operand");

    // Split off the swizzle or mask: the last dot outside brackets.
    std::string reg = text;
    size_t close = text.rfind(']');
    size_t dot = text.rfind('.');
    // In `c[a0.x]` the last dot lies before the bracket and belongs to the index, so nothing is
    // split. In `c[a0.x+2].xyz` the last dot follows the bracket and starts the swizzle.
    if (dot != std::string::npos && (close == std::string::npos || dot > close)) {
        reg = text.substr(0, dot);
        out->components = Lower(text.substr(dot + 1));
        if (out->components.empty()) return Fail("empty swizzle in '" + raw + "'");
    }
    std::string lower = Lower(reg);

    if (lower.size() >= 2 && lower[0] == 'c' && lower[1] == '[') {
        if (lower.back() != ']') return Fail("unterminated constant index in '" + raw + "'");
        // Drops `c[` in front and `]` behind, three characters in all. The check above guarantees
        // that they are there, since a bare `c[` ends in `[`.
        std::string inner = lower.substr(2, lower.size() - 3);
        out->type = RegType::kConst;
        uint32_t offset = 0;
        // The address register may come first or last: `c[a0.x+12]` here and `c[12+a0.x]` below
        // both give a relative operand with index 12. `c[12]` is the same as plain `c12`.
        if (inner.compare(0, 4, "a0.x") == 0) {
            out->relative = true;
            std::string rest = inner.substr(4);
            if (!rest.empty()) {
                if (rest[0] != '+' || !ParseIndex(rest.substr(1), &offset))
                    return Fail("bad relative constant index in '" + raw + "'");
            }
        } else {
            size_t plus = inner.find('+');
            if (plus != std::string::npos) {
                if (inner.substr(plus + 1) != "a0.x" || !ParseIndex(inner.substr(0, plus), &offset))
                    return Fail("bad relative constant index in '" + raw + "'");
                out->relative = true;
            } else if (!ParseIndex(inner, &offset)) {
                return Fail("bad constant index in '" + raw + "'");
            }
        }
        out->index = offset;
        // The value of a0.x is known only when the shader runs, so for a relative operand this
        // checks just the fixed offset.
        if (offset >= static_cast<uint32_t>(vsh::kConstCount)) return Fail("constant register out of range in '" + raw + "'");
        return true;
    }

    // A register family: either a prefix followed by an index below `limit`, or a whole name that
    // stands for `fixedIndex`.
    struct Named {
        const char* prefix;
        RegType type;
        uint32_t limit;  // 0: no index follows
        uint32_t fixedIndex;
    };
    // oPos, oFog and oPts share one register type and differ only in their fixed index 0, 1 or 2.
    // Prefixes are lower case to match the lowered text.
    static const Named kNamed[] = {
        {"opos", RegType::kRastOut, 0, 0},  {"ofog", RegType::kRastOut, 0, 1},
        {"opts", RegType::kRastOut, 0, 2},  {"od", RegType::kAttrOut, 2, 0},
        {"ot", RegType::kTexCoord, vsh::kTexCoordCount, 0}, {"a0", RegType::kAddress, 0, 0},
        {"r", RegType::kTemp, vsh::kTempCount, 0},        {"v", RegType::kInput, vsh::kInputCount, 0},
        {"c", RegType::kConst, vsh::kConstCount, 0},
    };
    for (const Named& n : kNamed) {
        size_t plen = std::strlen(n.prefix);
        if (lower.compare(0, plen, n.prefix) != 0) continue;
        std::string rest = lower.substr(plen);
        if (n.limit == 0) {
            // A name without an index must match in full, so `oPosx` falls through to the unknown
            // register message.
            if (!rest.empty()) continue;
            out->type = n.type;
            out->index = n.fixedIndex;
            return true;
        }
        uint32_t index = 0;
        if (!ParseIndex(rest, &index)) continue;
        // A well-formed number that is too large gets its own message; text that is no number
        // moves on and ends as an unknown register.
        if (index >= n.limit) return Fail("register out of range: '" + raw + "'");
        out->type = n.type;
        out->index = index;
        return true;
    }
    return Fail("unknown register '" + raw + "'");
}

// Checks that the instruction may write this register, then appends one word holding the register
// and its write mask. Called after the opcode word has been pushed, so the destination comes first
// among the operands.
bool Assembler::EmitDestination(const Operand& d, Op op) {
    if (d.negate) return Fail("a destination cannot be negated");
    if (d.relative) return Fail("a destination cannot be relatively addressed");
    switch (d.type) {
        case RegType::kTemp:
        case RegType::kRastOut:
        case RegType::kAttrOut:
        case RegType::kTexCoord:
            break;
        case RegType::kAddress:
            if (op != Op::kMov) return Fail("a0 can only be written by mov");
            break;
        case RegType::kConst:
            // def shares this path with ordinary instructions and is the one operation allowed to
            // name a constant here.
            if (op == Op::kDef) break;
            return Fail("constant registers are read-only");
        default:
            return Fail("input registers are read-only");
    }
    uint32_t mask = 0;
    if (d.components.empty()) {
        mask = 0xF;
    } else {
        int last = -1;
        for (char c : d.components) {
            int comp = ComponentOf(c);
            // Letters must rise in x, y, z, w order without repeats. Since `last` starts at -1,
            // this also catches an unknown letter, whose component is -1, before it could be used
            // as a shift count.
            if (comp <= last) return Fail("bad write mask '." + d.components + "'");
            last = comp;
            // `.xz` gives 1 | 4 = 5, while `.zx` fails above because 0 is not greater than 2.
            mask |= 1u << comp;
        }
    }
    // A missing mask counts as all four components, so the `.x` has to be written out: `mov a0,
    // c0` is refused.
    if (d.type == RegType::kAddress && mask != 1) return Fail("a0 takes the write mask .x");
    if (op == Op::kDef && mask != 0xF) return Fail("def takes no write mask");
    // The matrix macros write a fixed set of components.
    if (op == Op::kM4x3 || op == Op::kM3x3) mask &= 0x7;
    // m3x2 yields two rows, hence only x and y. A mask such as `.zw` becomes 0 here and is refused
    // below.
    if (op == Op::kM3x2) mask &= 0x3;
    if (mask == 0) return Fail("empty write mask");
    tokens_.push_back(vsh::RegisterWord(d.type, d.index) | (mask << 16));
    return true;
}

// Appends one word with register, swizzle and flags. `extraRows` is the number of registers read
// after the named one: 0 for an ordinary source, rows - 1 for a matrix.
bool Assembler::EmitSource(const Operand& s, int extraRows) {
    switch (s.type) {
        case RegType::kTemp:
        case RegType::kInput:
        case RegType::kConst:
            break;
        case RegType::kAddress:
            return Fail("a0 can only be read as a constant index");
        default:
            return Fail("output registers cannot be read");
    }
    if (s.relative && s.type != RegType::kConst) return Fail("only constants can be relatively addressed");
    uint32_t limit = s.type == RegType::kTemp ? vsh::kTempCount
                     : s.type == RegType::kInput ? vsh::kInputCount
                                                 : vsh::kConstCount;
    // The last row must exist too: m4x4 with c4 reads c4 to c7, so 4 + 3 = 7 has to be below the
    // limit.
    if (s.index + static_cast<uint32_t>(extraRows) >= limit) return Fail("matrix rows run past the last register");
    uint32_t swizzle = vsh::kIdentitySwizzle;
    if (!s.components.empty()) {
        if (s.components.size() > 4) return Fail("bad swizzle '." + s.components + "'");
        swizzle = 0;
        int comp = 0;
        for (size_t i = 0; i < 4; ++i) {
            // A short swizzle repeats its last component.
            if (i < s.components.size()) {
                comp = ComponentOf(s.components[i]);
                if (comp < 0) return Fail("bad swizzle '." + s.components + "'");
            }
            // Two bits per component, x lowest. `.wzyx` packs to 3 + 8 + 16 + 0 = 27, and `.y`
            // repeats to 1 + 4 + 16 + 64 = 85.
            swizzle |= static_cast<uint32_t>(comp) << (2 * i);
        }
    }
    DWORD word = vsh::RegisterWord(s.type, s.index) | (swizzle << 16);
    if (s.relative) word |= vsh::kRelativeBit;
    if (s.negate) word |= vsh::kNegateBit;
    tokens_.push_back(word);
    return true;
}

// Converts one def value to its raw float bits. The whole text has to be used up, so trailing
// characters are an error.
bool Assembler::ParseFloat(const std::string& raw, DWORD* bits) {
    std::string text = Trim(raw);
    if (text.empty()) return Fail("missing def value");
    errno = 0;
    char* end = nullptr;
    float f = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return Fail("bad def value '" + text + "'");
    // strtof stops before a C-style suffix, so `1.5f` is accepted by stepping over the f; `1.5fx`
    // still fails the next check.
    if (*end == 'f' || *end == 'F') ++end;
    if (*end != '\0') return Fail("bad def value '" + text + "'");
    uint32_t u;
    // Copies the bit pattern, where a cast would convert the number: 1.0 has to become 0x3F800000,
    // not 1.
    std::memcpy(&u, &f, sizeof u);
    if (u == vsh::kEndToken) u = vsh::kEndToken - 1;  // keep the end marker unique
    *bits = u;
    return true;
}

// Handles one line without comments: the version first, then one instruction per line. Words are
// pushed while operands are still being checked, which is harmless because a failure makes Run
// discard the whole result.
bool Assembler::ParseLine(const std::string& rawLine) {
    std::string line = Trim(rawLine);
    if (line.empty()) return true;

    size_t nameEnd = 0;
    while (nameEnd < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[nameEnd])) || line[nameEnd] == '.' || line[nameEnd] == '_'))
        ++nameEnd;
    std::string name = Lower(line.substr(0, nameEnd));
    std::string rest = Trim(line.substr(nameEnd));

    // The first line that is not blank must be the version. A second version line skips this block
    // and fails as an unknown instruction.
    if (!haveVersion_) {
        if ((name == "vs.1.0" || name == "vs_1_0" || name == "vs.1.1" || name == "vs_1_1") && rest.empty()) {
            haveVersion_ = true;
            // The last digit of the name is the minor version and goes into the lowest bit: 1 for
            // vs.1.1, 0 for vs.1.0.
            tokens_.push_back(vsh::kVersionBase | (name.back() == '1' ? 1u : 0u));
            return true;
        }
        return Fail("expected vs.1.0 or vs.1.1 before '" + line + "'");
    }

    const OpInfo* info = nullptr;
    for (const OpInfo& o : kOps)
        if (name == o.name) info = &o;
    if (!info) return Fail("unknown instruction '" + name + "'");

    std::vector<std::string> args;
    if (!rest.empty()) {
        size_t start = 0;
        for (;;) {
            size_t comma = rest.find(',', start);
            // Empty pieces are kept, so `mov r0, v0,` counts three operands and fails the count
            // check instead of passing unnoticed.
            args.push_back(Trim(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    if (info->op == Op::kDef) {
        if (args.size() != 5) return Fail("def takes a constant register and four values");
        Operand d;
        if (!ParseRegister(args[0], &d)) return false;
        if (d.type != RegType::kConst || d.relative) return Fail("def needs a constant register");
        // The 5 counts the words that follow: one destination and four float values.
        tokens_.push_back(vsh::OpcodeWord(Op::kDef, 5));
        if (!EmitDestination(d, Op::kDef)) return false;
        for (int i = 1; i <= 4; ++i) {
            DWORD bits;
            if (!ParseFloat(args[i], &bits)) return false;
            tokens_.push_back(bits);
        }
        return true;
    }

    // Checking the count first makes the indexing of `args` below valid for the destination and
    // every source.
    size_t expected = info->op == Op::kNop ? 0 : 1 + static_cast<size_t>(info->sources);
    if (args.size() != expected)
        return Fail(std::string(info->name) + " takes " + std::to_string(expected) + " operands");
    tokens_.push_back(vsh::OpcodeWord(info->op, static_cast<uint32_t>(expected)));
    if (expected == 0) return true;

    Operand d;
    if (!ParseRegister(args[0], &d)) return false;
    if (!EmitDestination(d, info->op)) return false;
    for (int i = 0; i < info->sources; ++i) {
        Operand s;
        if (!ParseRegister(args[1 + i], &s)) return false;
        // Only the second source of a matrix macro spans several registers. For `m4x4 oPos, v0,
        // c4` it gets 3 extra rows, yet just c4 is written to the stream.
        int extra = (i == 1 && info->matrixRows > 0) ? info->matrixRows - 1 : 0;
        if (extra > 0 && !s.components.empty()) return Fail("the matrix operand takes no swizzle");
        if (!EmitSource(s, extra)) return false;
    }
    return true;
}

// Works in two passes: the first copies the text without comments, the second feeds it to
// ParseLine line by line and stops at the first error.
bool Assembler::Run(const char* text, size_t length) {
    // Strip comments (';' or '//' to the end of the line, '/* */' blocks),
    // keeping line breaks so messages name the right line.
    std::string clean;
    clean.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        // A zero byte ends the source early, so a length that includes a string terminator does no
        // harm.
        if (c == '\0') break;
        if (c == ';' || (c == '/' && i + 1 < length && text[i + 1] == '/')) {
            while (i < length && text[i] != '\n' && text[i] != '\0') ++i;
            // The loop's own increment steps past the line break, so it has to be copied here or
            // two lines would merge.
            if (i < length && text[i] == '\n') clean += '\n';
            if (i < length && text[i] == '\0') break;
            continue;
        }
        if (c == '/' && i + 1 < length && text[i + 1] == '*') {
            i += 2;
            while (i < length && !(text[i] == '*' && i + 1 < length && text[i + 1] == '/')) {
                if (text[i] == '\n') clean += '\n';
                ++i;
            }
            ++i;  // past the '/'
            clean += ' ';
            continue;
        }
        clean += (c == '\r') ? ' ' : c;
    }

    size_t start = 0;
    line_ = 0;
    // `<=` admits a start at the very end, so empty text and text ending in a line break still
    // yield a last, empty line, which ParseLine accepts.
    while (start <= clean.size()) {
        size_t nl = clean.find('\n', start);
        std::string line = clean.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        ++line_;
        if (!ParseLine(line)) return false;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Reached when the text held only blanks and comments.
    if (!haveVersion_) return Fail("no vs.1.0 or vs.1.1 version");
    tokens_.push_back(vsh::kEndToken);
    return true;
}

// The extra byte carries the terminating zero, so the buffer can be read as a C string.
HRESULT MakeTextBuffer(const std::string& text, LPD3DXBUFFER* out) {
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), out))) return E_OUTOFMEMORY;
    std::memcpy((*out)->GetBufferPointer(), text.c_str(), text.size() + 1);
    return D3D_OK;
}

}  // namespace

HRESULT D3DXAssembleShader(LPCVOID srcData, UINT srcDataLen, DWORD, LPD3DXBUFFER* constants,
                           LPD3DXBUFFER* compiledShader, LPD3DXBUFFER* compilationErrors) {
    // Stays null on success too: def values travel inside the token stream, not in a separate
    // buffer.
    if (constants) *constants = nullptr;
    if (compiledShader) *compiledShader = nullptr;
    if (compilationErrors) *compilationErrors = nullptr;
    if (!srcData || !compiledShader) return D3DERR_INVALIDCALL;

    Assembler a;
    if (!a.Run(static_cast<const char*>(srcData), srcDataLen)) {
        // The message is optional: the result is the same whether the caller asked for it or the
        // buffer could not be made.
        if (compilationErrors) MakeTextBuffer(a.error(), compilationErrors);
        return D3DXERR_INVALIDDATA;
    }
    const std::vector<DWORD>& tokens = a.tokens();
    LPD3DXBUFFER buffer = nullptr;
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(tokens.size() * sizeof(DWORD)), &buffer))) return E_OUTOFMEMORY;
    // The tokens belong to `a` and vanish on return, so the caller gets a copy.
    std::memcpy(buffer->GetBufferPointer(), tokens.data(), tokens.size() * sizeof(DWORD));
    *compiledShader = buffer;
    return D3D_OK;
}
