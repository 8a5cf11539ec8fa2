/* A library for the native call tests: functions that take integers, doubles, texts and packed
   structures, and write into the buffers they are given. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

/* The layout scripts build with createstruc of an int, a big int, a float and a word. */
struct __attribute__((packed)) Sample {
    int32_t small;
    int64_t big;
    double real;
    const char* text;
};

EXPORT int add2(int a, int b)
{
    return a + b;
}

EXPORT int minus1(void)
{
    return -1;
}

/* Writes a text into the caller's buffer; its length. */
EXPORT int fill(char* buffer)
{
    strcpy(buffer, "hello");
    return 5;
}

EXPORT double half(double x)
{
    return x / 2;
}

/* Order matters: swapping the integers gives another answer. */
EXPORT int mixed(int a, double b, int c)
{
    return (int)(a * b) - c;
}

EXPORT unsigned sumstruct(const struct Sample* s)
{
    return (unsigned)(s->small + s->big + (int64_t)s->real + (int64_t)strlen(s->text));
}

EXPORT int64_t negate64(int64_t x)
{
    return -x;
}

EXPORT int length(const char* text)
{
    return (int)strlen(text);
}

/* 1 when every byte after the text, up to and including byte `size`, is zero. */
EXPORT int tailclear(const char* buffer, int size)
{
    for (int i = (int)strlen(buffer); i <= size; ++i)
        if (buffer[i] != 0)
            return 0;
    return 1;
}

/* The first `count` bytes at `bytes` as hexadecimal, into `out`. */
EXPORT int hexbytes(const unsigned char* bytes, int count, char* out)
{
    for (int i = 0; i < count; ++i)
        sprintf(out + 2 * i, "%02x", bytes[i]);
    return count;
}

/* Copies the text whose address is stored at `offset` into `out`. */
EXPORT int textat(const unsigned char* bytes, int offset, char* out)
{
    const char* text;
    memcpy(&text, bytes + offset, sizeof text);
    strcpy(out, text);
    return (int)strlen(text);
}

EXPORT intptr_t addressof(const void* p)
{
    return (intptr_t)p;
}

/* Counts its calls, so that a test can tell a refused call from one that ran. */
static int touches;

EXPORT int touch(void* anything)
{
    (void)anything;
    return ++touches;
}

EXPORT int touchcount(void)
{
    return touches;
}
