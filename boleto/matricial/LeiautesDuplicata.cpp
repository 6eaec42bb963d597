// The two duplicata forms as tables. Gallowmark's is a text file: each line
// is one item at column 1 made of blank runs and fields, as the form is
// filled from the left. Dorlevita's is placed by line and column.
#include "boleto/matricial/ImpressaoDuplicatas.h"

using namespace leiaute;

const Leiaute LeiauteDuplicataGallowmark = {
    {1, 1, N, {T("\x1b\x0f")}}, // ESC SI: condensed
    {6, 1, N, {B(90), F("data_emissao", Data)}},
    {10, 1, N, {B(38), FP("nota_saida", "000000"), B(17), F("valor", Figuras), B(17), F("numero_titulo"), B(9),
                F("data_vencimento", Data)}},
    {17, 1, N, {B(47), F("razao_social")}},
    {18, 1, N, {B(47), F("endereco")}},
    {19, 1, N, {B(47), F("@DESCRICAO"), B(54), F("uf")}},
    {20, 1, N, {B(47), F("descricao"), T(" - "), F("uf"), B(43), F("cep")}},
    {21, 1, N, {B(47), F("endereco")}},
    {22, 1, N, {B(47), F("cgc"), B(43), F("inscricao_estadual")}},
    {25, 1, N, {B(47), F("@EXTENSO1")}},
    {26, 1, N, {B(47), F("@EXTENSO2")}},
    {27, 1, N, {B(47), F("@EXTENSO3")}},
};

// The amount is padded to 10 characters and so ends in column 50: 1.234,56 gets two blanks in
// front. The state needs its condition because the blank after it would otherwise print alone. The
// representative's line is cut at 52 characters with its 16-character label counted, which leaves
// 36 for the name.
const Leiaute LeiauteDuplicataDorlevita = {
    {7, 56, N, {F("@DATA_EXTENSO")}},
    {9, 7, N, {F("@MES")}},
    {9, 22, N, {F("@ANO")}},
    {11, 29, C17, {F("numero_titulo")}},
    {11, 38, N, {T("R$")}},
    Largura(10, {11, 41, N, {F("valor", Figuras)}}),
    {11, 53, C17, {F("numero_titulo")}},
    {11, 62, C12, {F("@VENCIMENTO")}},
    {13, 36, C17, {F("@ABATIMENTO")}},
    {13, 38, N, {F("@DESCONTO")}},
    {13, 60, N, {F("@DATA_DESCONTO")}},
    {14, 38, C17, {F("@CONDICOES")}},
    {15, 39, N, {F("razao_social")}},
    {16, 39, N, {F("@P_ENDERECO")}},
    {17, 39, N, {F("@P_CIDADE")}},
    {17, 66, C17, {F("@P_CEP")}},
    Quando("@P_UF", {17, 77, C17, {F("@P_UF"), T(" ")}}),
    Pedaco(1, 70, {18, 39, C17, {F("praca_pagamento")}}),
    Pedaco(1, 50, {19, 39, C17, {F("bairro_cobranca")}}),
    {20, 39, C17, {F("@CGC")}},
    {20, 66, C17, {F("@INSCRICAO")}},
    {22, 38, N, {F("@PALAVRAS1")}},
    {23, 38, N, {F("@PALAVRAS2")}},
    {24, 38, N, {F("@PALAVRAS3")}},
    Quando("nota_dia_saida", {31, 29, N, {F("nota_dia_saida")}}),
    {32, 29, N, {F("descricao_especie_cobranca")}},
    Pedaco(1, 52, {33, 29, N, {T("REPRESENTANTE.: "), F("representante")}}),
};

// The last column fills 17 to 26, right-aligned and without thousands separators: 1234.56 prints
// as 1234,56 in columns 20 to 26. A blank observacao4 prints 0,00 rather than nothing.
const Leiaute LeiauteObservacaoDorlevita = {
    {1, 2, N, {F("observacao1")}},
    {1, 5, N, {F("observacao2")}},
    {1, 13, N, {F("observacao3")}},
    Largura(10, {1, 17, N, {F("observacao4", Formato::Decimal)}}),
};
