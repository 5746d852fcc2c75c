// The vs.1.x assembler: text it refuses, each with a message naming the line.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/shader_text.h"

namespace {

using shader_test::Compile;
using shader_test::Contains;

// Each case pairs a source text with a part of the message it must produce. Limits are tried just
// past the edge: constants end at c95, so c96 is refused, and m4x4 from c93 would need c93 to c96.
TEST(D3dx8Shader, BadTextFailsWithAMessage) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"vs.1.1\nmov r0, v0\nfrob r1, r0\n", "line 3: unknown instruction 'frob'"},
        {"mov r0, v0\n", "line 1: expected vs.1.0 or vs.1.1"},
        {"", "no vs.1.0 or vs.1.1 version"},
        {"vs.1.1\nmov r12, v0\n", "line 2: register out of range"},
        {"vs.1.1\nmov v0, r0\n", "read-only"},
        {"vs.1.1\nmov r0, oD0\n", "cannot be read"},
        {"vs.1.1\nmov r0.yx, v0\n", "bad write mask"},
        {"vs.1.1\nmov r0, v0.xq\n", "bad swizzle"},
        {"vs.1.1\nadd r0, v0\n", "add takes 3 operands"},
        {"vs.1.1\nmov r0, c[a0.y]\n", "bad constant index"},
        {"vs.1.1\nm4x4 oPos, v0, c93\n", "matrix rows run past"},
        {"vs.1.1\ndef c0, 1, 2, 3\n", "def takes"},
        {"vs.1.1\nmov r0, c96\n", "register out of range"},
        {"vs.2.0\nmov r0, v0\n", "expected vs.1.0"},
    };
    for (const Case& c : cases) {
        // Fresh strings for each case, so a message left by an earlier one can't satisfy the
        // check.
        std::string glsl, error;
        EXPECT_FALSE(Compile(c.text, &glsl, &error)) << c.text;
        EXPECT_TRUE(Contains(error, c.message)) << c.text << " -> " << error;
    }
}

}  // namespace
