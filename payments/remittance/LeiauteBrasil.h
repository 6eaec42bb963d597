/*
 * Defines the bank's records as compile-time constants, each made by chaining edits onto a shared
 * table: a new name, fixed values, then redrawn fields. Fields that keep their names can still be
 * filled by the shared segment writers, and a fixed BANCO makes Abertura leave the bank code
 * alone. Redrawn fields have to cover exactly the positions they replace.
 */
#pragma once

// Banco do Brasil's CNAB 240 tables (file layout "030", lotes "020"), edits of
// the FEBRABAN ones. Banco Real's layout is their near twin and edits them
// again.

#include "payments/remittance/SegmentosCnab240.h"

namespace Brasil {

// The 29 blanks from position 212 become 14 blanks, 3 zeros and 12 blanks, which still end at 240.
inline constexpr auto HeaderArquivo = Cnab240::HeaderArquivo.renamed("Header de arquivo Banco do Brasil")
    .withFixed("BANCO", "001")
    .withFixed("NOME_BANCO", "BANCO DO BRASIL")
    .withFixed("VERSAO_LAYOUT", "030")
    .withFixed("DENSIDADE", "00000")
    .with("RESERVADO_BANCO", RecordField::blank("RESERVADO_BANCO", 172, 20))
    .replace("BRANCOS_212", {RecordField::blank("BRANCOS_212", 212, 14), RecordField::zeros("ZEROS_226", 226, 3),
                             RecordField::blank("BRANCOS_229", 229, 12)});

// The number given to replace is how many neighbouring fields go: CONVENIO (9) and the blanks
// after it (11) become one text of 20, and the last three fields (2, 6 and 10) become 18 blanks.
inline constexpr auto HeaderLote = Cnab240::HeaderLote.renamed("Header de lote Banco do Brasil")
    .withFixed("BANCO", "001")
    .withFixed("VERSAO_LAYOUT", "020")
    .replace<2>("CONVENIO", {RecordField::text("CONVENIO", 33, 20).mustFit()})
    .replace<3>("INDICATIVO_FORMA_PAGAMENTO", {RecordField::blank("BRANCOS_223", 223, 18)});

// Positions 218 to 229 turn blank (2 + 5 + 2 + 3 = 12), so a writer of this table has no TED
// purpose fields to set; AVISO at 230 stays.
inline constexpr auto SegmentoA = Cnab240::SegmentoA.renamed("Segmento A Banco do Brasil")
    .withFixed("BANCO", "001")
    .replace<4>("COMPLEMENTO_TIPO_SERVICO", {RecordField::blank("BRANCOS_218", 218, 12)});

inline constexpr auto SegmentoB = Cnab240::SegmentoB.renamed("Segmento B Banco do Brasil")
    .withFixed("BANCO", "001")
    .replace<3>("AVISO", {RecordField::blank("BRANCOS_226", 226, 15)});

// SEU_NUMERO is declared again without mustFit, and NOSSO_NUMERO changes from a blank filler to a
// text that can be filled.
inline constexpr auto SegmentoJ = Cnab240::SegmentoJ.renamed("Segmento J Banco do Brasil")
    .withFixed("BANCO", "001")
    .with("SEU_NUMERO", RecordField::text("SEU_NUMERO", 183, 20))
    .with("NOSSO_NUMERO", RecordField::text("NOSSO_NUMERO", 203, 20));

inline constexpr auto SegmentoO = Cnab240::SegmentoO.renamed("Segmento O Banco do Brasil")
    .withFixed("BANCO", "001")
    .with("SEU_NUMERO", RecordField::text("SEU_NUMERO", 123, 20));

inline constexpr auto SegmentoW = Cnab240::SegmentoW_FGTS.renamed("Segmento W Banco do Brasil").withFixed("BANCO", "001");

inline constexpr auto TrailerLote = Cnab240::TrailerLote.renamed("Trailer de lote Banco do Brasil")
    .withFixed("BANCO", "001");

inline constexpr auto TrailerArquivo = Cnab240::TrailerArquivo.renamed("Trailer de arquivo Banco do Brasil")
    .withFixed("BANCO", "001");

// Segment N with the bank's reference cut to its field, by tribute.
template <class Tabela>
consteval auto SegmentoNDoBanco(const Tabela &tabela, std::string_view nome, std::string_view banco)
{
    return tabela.renamed(nome).withFixed("BANCO", banco).with("SEU_NUMERO", RecordField::text("SEU_NUMERO", 18, 20));
}

} // namespace Brasil
