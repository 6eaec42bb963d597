#pragma once

// The paying banks of the payment modality window, as data: one page per
// bank and remittance layout, the page's form-of-posting control and the
// fixed lists of forms of posting (caption stored in DESCRICAO_MODALIDADE,
// code in MODALIDADE_PAGAMENTO). Banrisul, Safra, Sofisa and Sicoob offer the
// rows of KAVRO_FIN.V_DESCRICAO_MODALIDADE_PAGTO instead of a fixed list.

#include <QString>

#include <vector>

// A form of posting of a fixed list; an entry without code sets none.
struct FormaLancamento {
    const char *Descricao;
    const char *Codigo;
};

// One page of the window.
struct PaginaBanco {
    enum class Leiaute { Qualquer, Cnab240, OutroLeiaute };
    const char *Pagina;        // the page's component name
    const char *Rotulo;        // its caption
    int Banco;                 // CODIGO_BANCO_MODALIDADE it serves
    Leiaute Exige;             // the bank's LEIAUTE_PAGFOR it asks for
    const char *Lancamento;    // the form-of-posting control
    const char *Sufixo;        // suffix of the page's payee and account controls
    const char *PesquisaBanco; // the payee bank's look-up button
    const char *EditorBanco;   // the payee bank's editor
    // The fixed list (empty: the view's rows for the bank).
    std::vector<FormaLancamento> Formas;
};

// The thirteen pages in the window's order.
const std::vector<PaginaBanco> &PaginasBanco();

// The page of a paying bank and its layout ("CNAB 240" or any other); none
// when no page serves the bank.
const PaginaBanco *PaginaDoBanco(int Banco, const QString &LeiautePagFor);

// The code of a fixed list's caption (empty: not in the list, or an entry
// without code).
QString CodigoDaForma(const PaginaBanco &Pagina, const QString &Descricao);

// Citibank's destination branches: code (three characters) and name.
struct FilialCitiBank {
    const char *Codigo, *Nome;
};
const std::vector<FilialCitiBank> &FiliaisCitiBank();
// The branch list as a statement with the columns "Código" and "Filial".
QString SqlFiliaisCitiBank();
