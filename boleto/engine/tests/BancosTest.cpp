/*
 * Checks, bank by bank, what the engine derives from a title: the check digit of its bank number,
 * the free field, the bar code, the typed line and the texts printed on the slip. A compact
 * description string is turned into a TbolTitulo by preencher, the title is run through its own
 * methods and through the plugin that FindBanco returns for its bank code, and the results are
 * compared with literal values. The table-driven test covers the general path for the rows of
 * Casos. The tests after it each pin one rule: a key kept on the title, an instalment's padding,
 * the source of a year, and the refusal of a free field of the wrong length.
 */
#include "boleto/engine/bolCobranca.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

namespace
{

// A title described as "field=value;..." so each case row shows only what the
// bank reads. Dates are yyyy-mm-dd, the amount is in cents.
void preencher(TbolTitulo &t, const QString &descricao)
{
    // Writes onto the title it is given: fields not named keep their present value, and a field
    // named twice ends with the last one. Leaving a field out is therefore a case in itself, as
    // with the title that has no doc.
    TbolCedente &ced = t.Cedente;
    TbolContaBancaria &c = ced.ContaBancaria;
    // Splits 2025-03-10 into 2025, 3 and 10. The three parts are indexed directly, so a
    // description must give all of them.
    const auto data = [](const QString &v) {
        const QStringList p = v.split(u'-');
        return DateTime::fromDate(p[0].toInt(), p[1].toInt(), p[2].toInt());
    };
    // Built once, on the first call. A kind used in a description needs an entry here, because
    // value() answers a missing name with a default-constructed enumerator and reports nothing.
    static const QHash<QString, TEspecieDocumento> especies = {
        {QStringLiteral("edDuplicataMercantil"), edDuplicataMercantil},
        {QStringLiteral("edDuplicataMercantialIndicacao"), edDuplicataMercantialIndicacao},
        {QStringLiteral("edDuplicataServico"), edDuplicataServico},
        {QStringLiteral("edFatura"), edFatura},
        {QStringLiteral("edOutros"), edOutros},
    };
    // Empty pieces are kept by split, so a trailing or doubled semicolon yields an empty key and
    // ends in the unknown-field failure. That failure is non-fatal: the remaining fields are still
    // set and the test goes on.
    for (const QString &par : descricao.split(u';')) {
        const QString k = par.section(u'=', 0, 0);
        // Takes everything after the first equals sign, spaces included. The spaces matter: " X "
        // is printed as "X" by bank 212, while bank 224 prints " Y " unchanged. A key with nothing
        // after the sign gives an empty string.
        const QString v = par.section(u'=', 1);
        // Text fields are stored as typed, leading zeros included, so the rows can exercise each
        // bank's own padding: b756 passes codced=000123 and b756_digit_shown passes 1230. The
        // number flags go through toInt, which turns text that is not a number into 0.
        if (k == u"banco")
            c.Banco.SetCodigo(v);
        else if (k == u"ag")
            c.CodigoAgencia = v;
        else if (k == u"dag")
            c.DigitoAgencia = v;
        else if (k == u"posto")
            c.PostoAgencia = v;
        else if (k == u"conta")
            c.NumeroConta = v;
        else if (k == u"dc")
            c.DigitoConta = v;
        else if (k == u"corr")
            c.BancoCorrespondente = v;
        else if (k == u"agcorr")
            c.CodigoAgenciaCorrespondente = v;
        else if (k == u"tconta")
            c.TipoConta = v;
        else if (k == u"tcont")
            c.TipoContrato = v;
        else if (k == u"ncont")
            c.NumeroContrato = v;
        else if (k == u"dcont")
            c.DigitoContrato = v;
        else if (k == u"uso")
            c.UsoBanco = v;
        else if (k == u"imp")
            c.ImprimirDigitoBoleto = v.toInt();
        else if (k == u"padrao")
            c.NossoNumeroRegraPadrao = v.toInt();
        else if (k == u"codced")
            ced.CodigoCedente = v;
        else if (k == u"digced")
            ced.DigitoCodigoCedente = v;
        else if (k == u"conv")
            ced.CodigoConvenio = v;
        else if (k == u"emp")
            ced.CodigoEmpresaBanco = v;
        else if (k == u"ced7")
            ced.Cedente7posicoes = v == u"1";
        else if (k == u"cart")
            t.Carteira = v;
        else if (k == u"nn")
            t.NossoNumero = v;
        else if (k == u"reg")
            t.CobrancaRegistrada = v.toInt();
        else if (k == u"parcela")
            t.Parcela = v;
        else if (k == u"jul")
            t.DataJuliana = v;
        else if (k == u"esp")
            t.EspecieDocumento = especies.value(v);
        else if (k == u"doc")
            t.DataDocumento = data(v);
        else if (k == u"venc")
            t.DataVencimento = data(v);
        else if (k == u"valor")
            t.ValorDocumento = Currency::fromCents(v.toLongLong());
        else
            ADD_FAILURE() << "unknown field " << qPrintable(k);
    }
}

// Filled by position from the last braces of a row. The members share one type, so changing their
// order would still compile and would compare the wrong texts. Padding counts in the comparison:
// bank 409 expects "5  " for the portfolio and a leading space in the agency.
struct Textos {
    const char *agencia, *nossoNumero, *carteira, *especie, *uso;
};

// One row of the table, also filled by position. It holds plain pointers to literals, so the table
// needs no QString until a test converts a field with u8.
struct CasoBanco {
    const char *nome;
    // Input for preencher. Adjacent literals are joined by the compiler, so a description may
    // break in the middle of a value, as b094 does between "valor=" and "70000".
    const char *titulo;
    // A string, since a digit can be two characters (90 for bank 021) or a letter. Bradesco
    // weights portfolio and number by 2 to 7 from the right. For portfolio 19, number 2 sums to
    // 69, remainder 3, digit 11 - 3 = 8; number 1 sums to 67, remainder 1, written P; number 6
    // sums to 77, remainder 0, digit 0.
    const char *digito;
    // The 25 positions whose layout each bank decides. In b341_manual_example they are portfolio
    // 109, number 12345678, its digit 0, agency 0057, account 12345, digit 7 and 000, which is 3 +
    // 8 + 1 + 4 + 5 + 1 + 3 = 25.
    const char *campoLivre;
    // The 44 digits of the bar code. b341_manual_example reads 341, currency 9, check digit 5,
    // due-date factor 9712, amount 0000123456 in cents, then the free field. The check digit
    // covers the other 43 digits, weighted 2 to 9 from the right: they sum to 798, which leaves 6
    // modulo 11, and 11 - 6 = 5. A change to any input field can therefore alter position 5 as
    // well as its own place.
    const char *codigo;
    // The same data regrouped for typing. The free field is cut 5, 10 and 10; the first piece
    // follows bank and currency, and each of the three groups ends in its own modulo 10 digit. For
    // 3419 and 10912 the weighted digits sum to 37, so the digit is 3 and the group reads
    // 34191.09123. The bar code's check digit, the factor and the amount close the line.
    const char *linha;
    Textos textos;
};

// Expected values worked out from each bank's published rules; the layout's
// defaults are the *-DEF markers, so a text a bank leaves alone shows as such.
const CasoBanco Casos[] = {
    {"b001_agreement7_nn17",
     "banco=001;ag=3064;dag=5;codced=12345678;digced=9;conv=1234567;cart=18;nn=1234567000000123;imp=1;uso= "
     "BB ;venc=2025-03-10;valor=150000",
     "9",
     "0000000123456700000012318",
     "00197101600001500000000000123456700000012318",
     "00190.00009 00123.456709 00000.123182 7 10160000150000",
     {"3064-5/12345678-9", "01234567000000123-9", "18", "DM", "BB"}},
    {"b001_agreement6_nn11",
     "banco=001;ag=1234;dag=X;codced=00012345;digced=6;conv=123456;cart=18;nn=123456789;venc=2024-11-30;"
     "valor=99990",
     "7",
     "0012345678912340001234518",
     "00191991600000999900012345678912340001234518",
     "00190.01239 45678.912341 00012.345187 1 99160000099990",
     {"1234-X/00012345-6", "00123456789", "18", "DM", ""}},
    {"b004",
     "banco=004;ag=0016;dag=1;conta=0012345;dc=6;codced=1234567;digced=8;cart=21;nn=1234567;venc=2025-06-30;"
     "valor=250075",
     "9",
     "0016001234561234567921000",
     "00498112800002500750016001234561234567921000",
     "00490.01605 01234.561239 45679.210000 8 11280000250075",
     {"0016-1/1234567-8", "1234567-9", "21", "DM", ""}},
    {"b021",
     "banco=021;ag=0123;codced=12345678901;digced=2;conta=1234567890;dc=1;cart=11;nn=12345678;venc=2025-04-"
     "15;valor=10050",
     "90",
     "1234567812345678901402131",
     "02195105200000100501234567812345678901402131",
     "02191.23452 67812.345675 89014.021318 5 10520000010050",
     {"0123/12345678901-2", "12345678-90", "11", "DM", ""}},
    {"b021_key_remainder_1_raises_first_digit",
     "banco=021;ag=0123;codced=12345678901;digced=2;conta=1234567890;dc=1;cart=11;nn=10;venc=2025-04-15;"
     "valor=10050",
     "82",
     "0000001012345678901402168",
     "02198105200000100500000001012345678901402168",
     "02190.00007 01012.345672 89014.021680 8 10520000010050",
     {"0123/12345678901-2", "00000010-82", "11", "DM", ""}},
    {"b021_key_first_digit_9_becomes_0",
     "banco=021;ag=0123;codced=12345678901;digced=2;conta=1234567890;dc=1;cart=11;nn=16;venc=2025-04-15;"
     "valor=10050",
     "78",
     "0000001612345678901402106",
     "02191105200000100500000001612345678901402106",
     "02190.00007 01612.345676 89014.021060 1 10520000010050",
     {"0123/12345678901-2", "00000016-78", "11", "DM", ""}},
    {"b033_short_nn",
     "banco=033;ag=4321;codced=1234567;cart=101;nn=1234567;venc=2025-01-20;valor=4599",
     "9",
     "9123456700000123456790101",
     "03391996700000045999123456700000123456790101",
     "03399.12347 56700.000120 34567.901011 1 99670000004599",
     {"4321/1234567", "1234567-9", "101", "DM", ""}},
    {"b033_long_nn",
     "banco=033;ag=4321;codced=123456789;cart=101;nn=12345678;venc=2026-01-01;valor=4599",
     "9",
     "9345678900001234567890101",
     "03395131300000045999345678900001234567890101",
     "03399.34564 78900.001237 45678.901013 5 13130000004599",
     {"4321/123456789", "000012345678-9", "101", "DM", ""}},
    {"b094",
     "banco=094;ag=0001;dag=9;codced=123456;digced=7;cart=09;nn=1234567890;uso=12;venc=2025-08-01;valor="
     "70000",
     "4",
     "0000001234561234567890093",
     "09497116000000700000000001234561234567890093",
     "09490.00004 01234.561239 45678.900932 7 11600000070000",
     {"0001-9/0123456-7", "1234567890-4", "09", "DM", "0000012"}},
    {"b104_assignor6",
     "banco=104;ag=1234;codced=005507;digced=7;cart=RG;nn=14000000000000019;esp=edFatura;venc=2025-05-05;"
     "valor=1000",
     "7",
     "0055077000100040000000190",
     "10491107200000010000055077000100040000000190",
     "10490.05505 77000.100048 00000.001909 1 10720000001000",
     {"1234/005507-7", "14000000000000019-7", "RG", "FAT", ""}},
    {"b104_assignor7",
     "banco=104;ag=1234;codced=1234567;digced=0;ced7=1;cart=SR;nn=24000000000123456;esp=edOutros;venc=2025-"
     "05-05;valor=1000",
     "4",
     "1234567000200040001234560",
     "10492107200000010001234567000200040001234560",
     "10491.23456 67000.200047 00012.345609 2 10720000001000",
     {"1234/1234567-0", "24000000000123456-4", "SR", "", ""}},
    {"b212",
     "banco=212;ag=0001;dag=9;codced=12345678;digced=1;conv=7654321;cart=112;nn=123;uso= X "
     ";venc=2025-07-07;valor=5000",
     "2",
     "0001112765432100000001232",
     "21291113500000050000001112765432100000001232",
     "21290.00119 12765.432104 00000.012328 1 11350000005000",
     {"00001/123456781", "00019/112/0000000123-2", "112", "DM", "X"}},
    {"b224",
     "banco=224;ag=0001;codced=123456789;digced=1;conv=7654321;cart=110;nn=4567;uso= Y "
     ";venc=2025-07-07;valor=5000",
     "0",
     "0001110765432100000045670",
     "22491113500000050000001110765432100000045670",
     "22490.00114 10765.432108 00000.456707 1 11350000005000",
     {"0001/1234567891", "0001/110/0000004567-0", "110", "DM", " Y "}},
    {"b246",
     "banco=246;ag=0001;dag=9;codced=12345678;digced=1;conv=7654321;cart=110;nn=98765;venc=2025-07-07;valor="
     "5000",
     "7",
     "0001110765432100000987657",
     "24696113500000050000001110765432100000987657",
     "24690.00117 10765.432108 00009.876574 6 11350000005000",
     {"00001/123456781", "00019/110/0000098765-7", "110", "DM", ""}},
    {"b604",
     "banco=604;ag=0001;dag=9;codced=12345678;digced=1;conv=7654321;cart=110;nn=98765;venc=2025-07-07;valor="
     "5000",
     "7",
     "0001110765432100000987657",
     "60496113500000050000001110765432100000987657",
     "60490.00117 10765.432108 00009.876574 6 11350000005000",
     {"00019/123456781", "00019/110/0000098765-7", "110", "DM", ""}},
    {"b643",
     "banco=643;ag=0001;codced=1234567;conv=7654321;cart=110;nn=98765;uso=ABC;venc=2025-07-07;valor=5000",
     "7",
     "0001110765432100000987657",
     "64397113500000050000001110765432100000987657",
     "64390.00115 10765.432108 00009.876574 7 11350000005000",
     {"0001/1234567", "0001/110/00000987657", "110", "DM", "ABC"}},
    {"b707",
     "banco=707;ag=0001;dag=9;codced=1234567;digced=1;conv=7654321;cart=121;nn=1234567890;venc=2025-07-07;"
     "valor=5000",
     "6",
     "0001121765432112345678906",
     "70791113500000050000001121765432112345678906",
     "70790.00118 21765.432113 23456.789066 1 11350000005000",
     {"0001-9/1234567-1", "00019/121/1234567890-6", "121", "DM", ""}},
    {"b237_manual_example",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=1234567;digced=8;cart=19;nn=00000000002;venc=2025-03-03;"
     "valor=10000",
     "8",
     "1234190000000000200123450",
     "23791100900000100001234190000000000200123450",
     "23791.23413 90000.000001 02001.234505 1 10090000010000",
     {"1234-5/1234567-8", "19/00000000002-8", "19", "DM", ""}},
    {"b237_remainder_1_gives_P",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=1234567;digced=8;cart=19;nn=00000000001;venc=2025-03-03;"
     "valor=10000",
     "P",
     "1234190000000000100123450",
     "23791100900000100001234190000000000100123450",
     "23791.23413 90000.000001 01001.234507 1 10090000010000",
     {"1234-5/1234567-8", "19/00000000001-P", "19", "DM", ""}},
    {"b237_remainder_0_gives_0",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=1234567;digced=8;cart=19;nn=6;venc=2025-03-03;valor=10000",
     "0",
     "1234190000000000600123450",
     "23792100900000100001234190000000000600123450",
     "23791.23413 90000.000001 06001.234506 2 10090000010000",
     {"1234-5/1234567-8", "19/00000000006-0", "19", "DM", ""}},
    {"b237_standard_display",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=1234567;digced=8;cart=9;nn=12345678901;padrao=1;uso=8650;"
     "venc=2025-03-03;valor=10000",
     "0",
     "1234091234567890100123450",
     "23798100900000100001234091234567890100123450",
     "23791.23405 91234.567898 01001.234507 8 10090000010000",
     {"1234-5/1234567-8", "009/1234/5678901-0", "009", "DM", "0008650"}},
    {"b237_correspondent_320",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=1234567;digced=8;corr=320;agcorr=77;cart=9;nn=123456789;"
     "uso= U ;venc=2025-03-03;valor=10000",
     "5",
     "1234090012345678900123450",
     "23795100900000100001234090012345678900123450",
     "23791.23405 90012.345675 89001.234502 5 10090000010000",
     {"1234-5/1234567-8", "09/00123456789-5", "09", "DM", " U "}},
    {"b237_correspondent_229",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=7654321;digced=8;corr=229;cart=9;nn=123456789;venc=2025-"
     "03-03;valor=10000",
     "5",
     "1234090012345678976543210",
     "23796100900000100001234090012345678976543210",
     "23791.23405 90012.345675 89765.432102 6 10090000010000",
     {"1234-5/7654321-8", "09/00123456789-5", "09", "DM", ""}},
    {"b237_correspondent_422",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=7654321;digced=8;corr=422;cart=9;nn=12345678;doc=2024-12-"
     "20;venc=2025-03-03;valor=10000",
     "6",
     "1234092412345678900123450",
     "23797100900000100001234092412345678900123450",
     "23791.23405 92412.345677 89001.234502 7 10090000010000",
     {"1234-5/7654321-8", "09/24123456789-6", "09", "DM", "CIP130"}},
    {"b237_correspondent_422_next_year",
     "banco=237;ag=1234;dag=5;conta=0012345;codced=7654321;digced=8;corr=422;cart=9;nn=12345678;uso=CIP000;"
     "doc=2025-01-02;venc=2025-03-03;valor=10000",
     "1",
     "1234092512345678900123450",
     "23794100900000100001234092512345678900123450",
     "23791.23405 92512.345676 89001.234502 4 10090000010000",
     {"1234-5/7654321-8", "09/25123456789-1", "09", "DM", "CIP000"}},
    {"b275",
     "banco=275;ag=0501;conta=6703255;dc=1;cart=5;nn=3020;venc=2025-02-21;valor=35000",
     "1",
     "0501670325510000000003020",
     "27596999900000350000501670325510000000003020",
     "27590.50160 70325.510009 00000.030205 6 99990000035000",
     {"0501/6703255-1", "000000000003020-1", "5", "", ""}},
    {"b329",
     "banco=329;ag=0001;codced=123456789;digced=0;conta=1234567;cart=1;nn=123456789012;uso=77;venc=2025-09-"
     "09;valor=1",
     "5",
     "0001012345678901212345670",
     "32997119900000000010001012345678901212345670",
     "32990.00103 12345.678903 12123.456704 7 11990000000001",
     {"0001/123456789-0", "12345678901-5", "001", "DM", "0000077"}},
    {"b341_manual_example",
     "banco=341;ag=0057;conta=12345;codced=12345;digced=7;cart=109;nn=12345678;venc=2024-05-10;valor=123456",
     "0",
     "1091234567800057123457000",
     "34195971200001234561091234567800057123457000",
     "34191.09123 34567.800056 71234.570001 5 97120000123456",
     {"0057/12345-7", "109/12345678-0", "109", "DM", ""}},
    {"b341_portfolio_110",
     "banco=341;ag=0057;conta=12345;codced=12345;digced=7;cart=110;nn=12345678;uso= ITAU "
     ";venc=2026-01-01;valor=100",
     "8",
     "1101234567880057123457000",
     "34195131300000001001101234567880057123457000",
     "34191.10121 34567.880058 71234.570001 5 13130000000100",
     {"0057/12345-7", "110/12345678-8", "110", "DM", "ITAU"}},
    {"b347",
     "banco=347;ag=0123;codced=7654321;cart=1;nn=1234567;esp=edDuplicataServico;venc=2025-10-10;valor=12345",
     "9",
     "0123765432150000001234567",
     "34798123000000123450123765432150000001234567",
     "34790.12373 65432.150004 00012.345674 8 12300000012345",
     {"0123.7654321.5", "0000001234567", "1 ", "08", ""}},
    {"b356",
     "banco=356;ag=0501;conta=6703255;dc=1;cart=20;nn=3020;venc=2025-02-21;valor=35000",
     "1",
     "0501670325510000000003020",
     "35696999900000350000501670325510000000003020",
     "35690.50168 70325.510009 00000.030205 6 99990000035000",
     {"0501/6703255-1", "0003020", "20", "DM", ""}},
    {"b399_registered",
     "banco=399;ag=0123;conta=12345;dc=67;codced=1234567;cart=CSB;nn=1234567890;uso=X;venc=2025-05-20;valor="
     "8800",
     "3",
     "1234567890301231234567001",
     "39993108700000088001234567890301231234567001",
     "39991.23452 67890.301236 12345.670017 3 10870000008800",
     {"0123/12345-67", "1234567890-3", "CART-DEF", "", "X"}},
    {"b399_registered_637",
     "banco=399;ag=0123;conta=123456;dc=7;corr=637;codced=1234567;cart=CSB;nn=1234567890;venc=2025-05-20;"
     "valor=8800",
     "3",
     "1234567890301231234567001",
     "39993108700000088001234567890301231234567001",
     "39991.23452 67890.301236 12345.670017 3 10870000008800",
     {"0123/123456-7", "1234567890-3", "CART-DEF", "", ""}},
    {"b399_unregistered",
     "banco=399;ag=0123;conta=12345;dc=67;codced=1234567;cart=CNR;nn=1234567890123456;reg=0;jul=1405;venc="
     "2025-05-20;valor=8800",
     "5",
     "1234567123456789012314052",
     "39994108700000088001234567123456789012314052",
     "39991.23452 67123.456781 90123.140528 4 10870000008800",
     {"AG-DEF", "NN-DEF", "CART-DEF", "", "USO-DEF"}},
    {"b409",
     "banco=409;ag=123;dag=4;codced=654321;digced=0;cart=5;nn=1234567;venc=2025-12-24;valor=4200",
     "9",
     "0425122401234000123456792",
     "40997130500000042000425122401234000123456792",
     "40990.42519 22401.234004 01234.567921 7 13050000004200",
     {" 123-4/654321-0", "1/00012345679/2", "5  ", "DM", ""}},
    {"b422",
     "banco=422;ag=1234;codced=12345678;digced=9;conta=12345678;cart=1;nn=12345678;venc=2025-06-06;valor=777",
     "9",
     "7012341234567891234567892",
     "42295110400000007777012341234567891234567892",
     "42297.01232 41234.567893 12345.678929 5 11040000000777",
     {"01234/12345678-9", "12345678-9", "01", "DM", ""}},
    {"b453",
     "banco=453;ag=0123;tconta=12;conta=1234567;dc=8;tcont=01;ncont=1234567;dcont=9;cart=1;nn=1234567;uso=12;"
     "venc=2025-06-06;valor=777",
     "2",
     "0123011234567912345672000",
     "45399110400000007770123011234567912345672000",
     "45390.12304 11234.567912 23456.720004 9 11040000000777",
     {"0123 12.1234567-8", "1234567-2", "CV", "DM", "0000000012"}},
    {"b453_remainder_3_gives_7",
     "banco=453;ag=0123;tconta=12;conta=1234567;dc=8;tcont=01;ncont=1234567;dcont=9;cart=1;nn=3;venc=2025-06-"
     "06;valor=777",
     "7",
     "0123011234567900000037000",
     "45391110400000007770123011234567900000037000",
     "45390.12304 11234.567904 00000.370007 1 11040000000777",
     {"0123 12.1234567-8", "0000003-7", "CV", "DM", "0000000000"}},
    {"b457",
     "banco=457;ag=0001;dag=0;codced=1234567;digced=0;conta=1234567;cart=1;nn=123;venc=2025-09-09;valor=1",
     "P",
     "0001010000000012312345670",
     "45797119900000000010001010000000012312345670",
     "45790.00102 10000.000017 23123.456701 7 11990000000001",
     {"0001-0/1234567-0", "01/00000000123-P", "01", "DM", ""}},
    {"b479",
     "banco=479;ag=0014;codced=123456789;cart=1;nn=12345678;venc=2025-06-06;valor=777",
     "9",
     "1234567890000001234567898",
     "47991110400000007771234567890000001234567898",
     "47991.23452 67890.000002 12345.678986 1 11040000000777",
     {"0014/123456789", "      12345678-9", "1  ", "DM", ""}},
    {"b653",
     "banco=653;ag=0001;codced=123456789;digced=1;emp=98765432;cart=112;nn=12345678;venc=2025-06-06;valor="
     "777",
     "2",
     "3000012345678987654320000",
     "65392110400000007773000012345678987654320000",
     "65393.00001 12345.678986 76543.200000 2 11040000000777",
     {"0001/123456789-1", "12345678", "112", "DM", ""}},
    {"b745_dm",
     "banco=745;ag=0001;conv= 123456789 "
     ";cart=100;nn=12345678901;esp=edDuplicataMercantil;venc=2025-06-06;valor=777",
     "0",
     "3100123456789123456789010",
     "74591110400000007773100123456789123456789010",
     "74593.10012 23456.789124 34567.890107 1 11040000000777",
     {"0001/123456789", "2345678901-0", "CART-DEF", "DM", ""}},
    {"b745_dmi",
     "banco=745;ag=0001;conv=1234;cart=100;nn=12345;esp=edDuplicataMercantialIndicacao;venc=2025-06-06;valor="
     "777",
     "5",
     "3100000001234000000123455",
     "74598110400000007773100000001234000000123455",
     "74593.10004 00001.234004 00001.234558 8 11040000000777",
     {"0001/000001234", "0000012345-5", "CART-DEF", "DMI", ""}},
    {"b745_other_kind",
     "banco=745;ag=0001;conv=1234;cart=100;nn=12345;esp=edFatura;venc=2025-06-06;valor=777",
     "5",
     "3100000001234000000123455",
     "74598110400000007773100000001234000000123455",
     "74593.10004 00001.234004 00001.234558 8 11040000000777",
     {"0001/000001234", "0000012345-5", "CART-DEF", "ESP-DEF", ""}},
    {"b748_registered",
     "banco=748;ag=0710;posto=02;codced=12345;cart=1;nn=25200001;uso=0;venc=2025-06-06;valor=777",
     "4",
     "1125200001407100212345106",
     "74896110400000007771125200001407100212345106",
     "74891.12529 00001.407105 02123.451060 6 11040000000777",
     {"0710.02.12345", "25/200001-4", "001", "DM", "0000000"}},
    {"b748_unregistered_account",
     "banco=748;ag=0710;posto=02;codced=0;conta=54321;cart=1;nn=25200001;reg=0;venc=2025-06-06;valor=777",
     "6",
     "3125200001607100254321109",
     "74894110400000007773125200001607100254321109",
     "74893.12525 00001.607100 02543.211094 4 11040000000777",
     {"0710.02.00000", "25/200001-6", "001", "DM", "USO-DEF"}},
    {"b756",
     "banco=756;ag=4133;codced=000123;digced=4;cart=1;nn=1234;parcela=1;venc=2025-06-06;valor=777",
     "5",
     "1413301000123400012345001",
     "75695110400000007771413301000123400012345001",
     "75691.41331 01000.123404 00123.450017 5 11040000000777",
     {"4133/0001234", "0001234", "1", "DM", ""}},
    {"b756_digit_shown",
     "banco=756;ag=4133;codced=1230;digced=4;cart=1;nn=1234;parcela=001;imp=1;venc=2025-06-06;valor=777",
     "8",
     "1413301001230400012348001",
     "75696110400000007771413301001230400012348001",
     "75691.41331 01001.230406 00123.480014 6 11040000000777",
     {"4133/0012304", "0001234-8", "1", "DM", ""}},
};

// An ordinary function despite the name: u8(x) calls it, while u8 directly before a quote would be
// the literal prefix.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

TEST(Bancos, DigitFreeFieldBarCodeLineAndTexts)
{
    for (const CasoBanco &c : Casos) {
        // Adds the row name to any failure in this iteration; without it a mismatch would not say
        // which bank it came from.
        SCOPED_TRACE(c.nome);
        TbolTitulo t;
        preencher(t, u8(c.titulo));
        EXPECT_EQ(t.DigitoNossoNumero(), u8(c.digito));
        const TbolBancoPlugin *p = FindBanco(t.Cedente.ContaBancaria.Banco.Codigo());
        // The plugin pointer is used right below, so a null has to stop here. ASSERT returns from
        // the whole test, so the rows after this one are not run either.
        ASSERT_NE(p, nullptr);
        // Bank 021 ends its field with two dependent digits. For number 10 the modulo 10 sum is
        // 55, giving 5; the modulo 11 sum with that 5 is 254, remainder 1, which has no usable
        // digit, so 5 is raised to 6. The sum becomes 256, remainder 3, and the second digit is 8:
        // the field ends in 68. Number 16 starts from 9, which wraps to 0, and ends in 06.
        EXPECT_EQ(p->GetCampoLivreCodigoBarra(t), u8(c.campoLivre));
        const TbolCobCodBar cb = t.CodigoBarra();
        // Rows fall on both sides of the restart of the due-date factor: 2025-02-21 gives 9999,
        // the last four-digit value, and 2025-03-03 gives 1009, because counting resumes at 1000
        // on 2025-02-22.
        EXPECT_EQ(cb.Codigo, u8(c.codigo));
        EXPECT_EQ(cb.LinhaDigitavel(), u8(c.linha));

        // The texts go in as defaults and come back possibly replaced. They are created anew for
        // each row, so one bank's text cannot pass for the next one's. An untouched marker differs
        // from a text set to empty: b399_unregistered expects AG-DEF for the agency but an empty
        // kind.
        QString ag = QStringLiteral("AG-DEF"), nn = QStringLiteral("NN-DEF"),
                cart = QStringLiteral("CART-DEF"), esp = QStringLiteral("ESP-DEF"),
                uso = QStringLiteral("USO-DEF");
        p->FormatarBoleto(t, ag, nn, cart, esp, uso);
        EXPECT_EQ(ag, u8(c.textos.agencia));
        EXPECT_EQ(nn, u8(c.textos.nossoNumero));
        EXPECT_EQ(cart, u8(c.textos.carteira));
        EXPECT_EQ(esp, u8(c.textos.especie));
        EXPECT_EQ(uso, u8(c.textos.uso));
    }
}

TEST(Bancos, AsbaceKeyIsKeptOnTheTitleOnlyForBank021)
{
    TbolTitulo t;
    preencher(
        t, QStringLiteral("banco=021;ag=0123;conta=1234567890;dc=1;nn=12345678;venc=2025-04-15;valor=10050"));
    // Called for its effect on the title, not for its result: this is the step that stores the
    // key. The expected key is the whole free field of row b021, including the two closing digits
    // 31.
    t.CodigoBarra();
    EXPECT_EQ(t.ChaveASBACE, QStringLiteral("1234567812345678901402131"));
    // Only the bank code changes, so the title still holds the old key at this point. The next
    // CodigoBarra has to clear it, or a title moved to another bank would carry a key that does
    // not belong to it.
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
    t.CodigoBarra();
    EXPECT_TRUE(t.ChaveASBACE.isEmpty());
}

TEST(Bancos, SicoobInstalmentIsZeroFilledOnTheLeft)
{
    // Ends with "parcela=" so that each case can append its value; the empty case then sets an
    // empty instalment instead of leaving the field out.
    const char *base =
        "banco=756;ag=4133;codced=000123;digced=4;cart=1;nn=1234;venc=2025-06-06;valor=777;parcela=";
    struct Caso {
        const char *parcela;
        const char *fim;
    } casos[] = {{"1", "001"}, {"001", "001"}, {"12", "012"}, {"", "000"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.parcela);
        TbolTitulo t;
        preencher(t, u8(base) + u8(c.parcela));
        // The instalment fills the last three positions of the free field, which are also the last
        // three of the bar code. "1" must give 001 and not 100, and an empty value gives 000.
        EXPECT_EQ(t.CodigoBarra().Codigo.right(3), u8(c.fim));
    }
}

TEST(Bancos, BradescoSafraYearComesFromTheDocumentDate)
{
    const QString base = QStringLiteral(
        "banco=237;ag=1234;conta=0012345;corr=422;cart=9;nn=12345678;venc=2025-03-03;valor=10000");
    TbolTitulo emitido2024, emitido2025, semData;
    preencher(emitido2024, base + QStringLiteral(";doc=2024-12-20"));
    preencher(emitido2025, base + QStringLiteral(";doc=2025-01-02"));
    // No document date here, which forces the engine to take the year from somewhere else.
    preencher(semData, base);

    // Free field: agency 4, portfolio 2, then the year.
    EXPECT_EQ(emitido2024.CodigoBarra().Codigo.mid(25, 2), QStringLiteral("24"));
    // The offset counts from zero: 19 digits of bank, currency, check digit, factor and amount,
    // then 4 of agency and 2 of portfolio, make 25.
    EXPECT_EQ(emitido2025.CodigoBarra().Codigo.mid(25, 2), QStringLiteral("25"));
    // The year is part of the number that the digit is computed over. With weights 2 to 7 from the
    // right, portfolio 09 and 24123456789 sum to 269, remainder 5, digit 6; with 25 in front the
    // sum is 274, remainder 10, digit 1. A wrong year would thus spoil the digit too.
    EXPECT_NE(emitido2024.DigitoNossoNumero(), emitido2025.DigitoNossoNumero());
    // The expected year is read from the clock, since a fixed one would hold for a single year.
    // The padding keeps two characters for years such as 2105, which gives 05.
    const QString anoRelogio = QString::number(DateTime::today().year() % 100).rightJustified(2, u'0');
    EXPECT_EQ(semData.CodigoBarra().Codigo.mid(25, 2), anoRelogio);
}

TEST(Bancos, FreeFieldThatIsNot25PositionsIsRefused)
{
    // HSBC through correspondent 637 keeps a long account digit as stored.
    TbolTitulo t;
    // The three-character dc makes the field too long: number 10, its digit 1, agency 4, account
    // 5, account digit 3 and the closing 001 add up to 26. With a two-character dc, as in
    // b399_registered, the same sum is 25.
    preencher(t, QStringLiteral("banco=399;ag=0123;conta=12345;dc=678;corr=637;nn=1234567890;venc=2025-05-20;"
                                "valor=8800"));
    // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
    try {
        t.CodigoBarra();
        // Reached only if CodigoBarra returns normally; without this line the test would pass when
        // nothing is thrown.
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        // Compared in full, so the bank code and the actual length have to appear in the message
        // the user reads.
        EXPECT_EQ(e.message(),
                  QStringLiteral("O campo livre do código de barras do banco 399 tem 26 posições em vez "
                                 "de 25: confira agência, conta e códigos do cedente."));
    }
}

} // namespace
