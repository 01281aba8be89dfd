/* libgsf as an independent reader and writer of compound files:
 *   gsf_check read <file.xls> <stream.biff>  the "Workbook" stream that
 *       libgsf reads from our file is byte for byte our BIFF stream
 *       (followed by nothing but padding zeros)
 *   gsf_check write <stream.biff> <out.xls>  libgsf writes the BIFF stream
 *       into a compound file of its own, for our reader to read */
#include <gsf/gsf.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int fail(const char* what, GError* err)
{
    fprintf(stderr, "%s%s%s\n", what, err ? ": " : "", err ? err->message : "");
    return 1;
}

static guint8* slurp(const char* path, gsize* size)
{
    gchar* data = NULL;
    if (!g_file_get_contents(path, &data, size, NULL))
        return NULL;
    return (guint8*)data;
}

int main(int argc, char** argv)
{
    GError* err = NULL;
    gsf_init();
    if (argc == 4 && strcmp(argv[1], "read") == 0) {
        GsfInput* input = gsf_input_stdio_new(argv[2], &err);
        if (!input)
            return fail("cannot open the file", err);
        GsfInfile* ole = gsf_infile_msole_new(input, &err);
        if (!ole)
            return fail("libgsf does not take it for a compound file", err);
        GsfInput* stream = gsf_infile_child_by_name(ole, "Workbook");
        if (!stream)
            return fail("no Workbook stream", NULL);
        gsf_off_t size = gsf_input_size(stream);
        const guint8* got = gsf_input_read(stream, (size_t)size, NULL);
        gsize expectedSize = 0;
        guint8* expected = slurp(argv[3], &expectedSize);
        if (!got || !expected)
            return fail("cannot read the streams", NULL);
        if ((gsize)size < expectedSize || memcmp(got, expected, expectedSize) != 0)
            return fail("the Workbook stream differs from our BIFF stream", NULL);
        for (gsf_off_t i = (gsf_off_t)expectedSize; i < size; ++i)
            if (got[i] != 0)
                return fail("the padding after the BIFF stream is not zeros", NULL);
        printf("libgsf reads %ld bytes, same as ours\n", (long)size);
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "write") == 0) {
        gsize size = 0;
        guint8* biff = slurp(argv[2], &size);
        if (!biff)
            return fail("cannot read the BIFF stream", NULL);
        GsfOutput* out = gsf_output_stdio_new(argv[3], &err);
        if (!out)
            return fail("cannot create the file", err);
        GsfOutfile* ole = gsf_outfile_msole_new(out);
        GsfOutput* stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
        if (!gsf_output_write(stream, size, biff))
            return fail("cannot write the stream", NULL);
        gsf_output_close(stream);
        gsf_output_close(GSF_OUTPUT(ole));
        gsf_output_close(out);
        return 0;
    }
    fprintf(stderr, "usage: gsf_check read <file.xls> <stream.biff> | write <stream.biff> <out.xls>\n");
    return 2;
}
