// The layout rules of Banrisul, Safra, Sofisa and Sicoob, whose forms of
// posting are database rows: for the row's code a page rule (the inner page
// and its controls) and, for a new row, a field rule (the columns that do not
// belong to the kind of payment cleared, its defaults written). Their lists
// test a code by text search, as the bank's rules always did.
#include "payables/LeiauteModalidade.h"

namespace {

// The captions carry accented letters ("Exercício"), so literals are read as UTF-8. A null pointer
// gives an empty name, which is why optional controls go through mostra or are tested first.
QString S(const char *t) { return QString::fromUtf8(t); }

// The controls a bank's rules name.
struct Controles {
    // A null entry means the bank has no such control. The page hiding skips nulls, but pagina
    // does not, so a code may only lead to a page its bank names here.
    int Banco;
    const char *Paginas, *Cc, *Cobranca, *Contas, *Tributo, *Pix;
    const char *Favorecido, *Camara;
    // Filled for Banrisul and Safra only, the two banks whose credit rules make these editors
    // editable again.
    const char *Conta[5]; // bank, agency, its digit, account, its digit
    const char *BotaoBanco;
    const char *BancoCobranca, *RotuloBanco, *RotuloTipo;
    // All six are hidden on the tax page and come back for code 16 alone.
    const char *Impostos[6]; // reference label and edit, payment code label, edit, button and description
    const char *RotuloExercicio, *Exercicio;
};

// There is no separate PIX page: code 45 uses the current-account page and enables the PIX
// controls on it.
const Controles Banrisul{41,
                         "pgcBanrisulTipoDocumentos",
                         "tabBanrisulContaCorrente",
                         "tabBanrisulTT",
                         "tabBanrisulContasTributosComCodigoBarras",
                         "tabBanrisulTributo",
                         nullptr,
                         "PnlBanrisulFavorecido",
                         "rgpBanrisulCamaraCompensacao",
                         {"edtBanrisulBancoFornecedor", "edtBanrisulAgenciaFornecedor", "edtBanrisulDigitoAgenciaFornecedor",
                          "edtBanrisulContaCorrenteFornecedor", "edtBanrisulDigitoContaCorrenteFornecedor"},
                         "btnBanrisulBancoFornecedor",
                         "edtBanrisulBancoFornecedorTT",
                         "LblBancoFornBanrisul",
                         "LblTipoCodigoBarraBanrisul",
                         {"lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia",
                          "lblBanrisulTributoCodPagamento", "edtBanrisulTributoCodPagamento",
                          "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
                         "LblExercicioBanrisul",
                         "edtExercicioBanrisul"};

// Only the credit and collection pages exist here, and the codes are words (CC, DOC, TED, CHQ,
// CAB, COB) instead of numbers.
const Controles Safra{422,
                      "pgcSafraTipoDocumentos",
                      "tabSafraContaCorrente",
                      "tabSafraTitulo",
                      nullptr,
                      nullptr,
                      nullptr,
                      "PnlSafraFavorecido",
                      "rgpSafraCamaraCompensacao",
                      {"edtSafraBancoFornecedor", "edtSafraAgenciaFornecedor", "edtSafraDigitoAgenciaFornecedor",
                       "edtSafraContaCorrenteFornecedor", "edtSafraDigitoContaCorrenteFornecedor"},
                      "btnSafraBancoFornecedor",
                      "edtSafraBancoFornecedorTT",
                      "LblBancoFornSafra",
                      "LblTipoCodigoBarraSafra",
                      {},
                      nullptr,
                      nullptr};

// The only one of the four with a PIX page of its own, reached by codes 45 and 47.
const Controles Sofisa{637,
                       "pgcSofisaTipoDocumentos",
                       "tabSofisaContaCorrente",
                       "tabSofisaTT",
                       "tabSofisaContasTributosComCodigoBarras",
                       "tabSofisaTributo",
                       "tabSofisaPIX",
                       "pnlSofisaFavorecido",
                       "rgpSofisaCamaraCompensacao",
                       {},
                       nullptr,
                       "edtSofisaBancoFornecedorTT",
                       "LblBancoFornSofisa",
                       "LblTipoCodigoBarraSofisa",
                       {"lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia", "lblSofisaTributoCodPagamento",
                        "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
                       "LblExercicioSofisa",
                       "edtExercicioSofisa"};

// With no collection bank editor named, cobranca builds the field grid and never runs the
// collection bank's exit.
const Controles Sicoob{756,
                       "PgCSicoob",
                       "TbSCreditoCCSicoob",
                       "TbSDupBancariaSicoob",
                       "TbSContasTributosComCodigoBarrasSicoob",
                       "TbSTributoSicoob",
                       nullptr,
                       "PnlFavorecidoCPF_CNPJSicoob",
                       "cxDBRadioGroup28",
                       {},
                       nullptr,
                       nullptr,
                       "LblBancoFornSicoob",
                       "LblTipoCodigoBarraSicoob",
                       {"Label310", "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob",
                        "DBText25"},
                       "LblExercicioSicoob",
                       "DBEditExercicioSicoob"};

// Emptied for credit, collection and tax codes alike on a new row. The bar-code type
// (ID_TIPO_CODBAR) is left out because each kind of payment decides separately whether to keep it.
const std::vector<const char *> CamposCodigoBarras{"CODIGO_BARRA_BOLETO",    "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                                                   "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO",
                                                   "DATA_PAGAMENTO_BOLETO"};
const std::vector<const char *> CamposFgts{"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL"};
// Also contained in CamposImposto. The separate list lets the tax branch drop the social-security
// parameter while keeping the contributor columns.
const std::vector<const char *> CamposInss{"CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                                           "ID_PARAMETRO_PAGAMENTO_INSS"};
const std::vector<const char *> CamposImposto{"CODIGO_RECEITA_TRIBUTO",    "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE",
                                              "ID_CONTRIBUINTE",           "NOME_CONTRIBUINTE",         "EXERCICIO",
                                              "VALOR_OUTRAS_ENTIDADES",    "CODIGO_PARAMETRO_PAG_INSS",
                                              "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"};
const std::vector<const char *> CamposTransferencia{"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED",
                                                    "INDICATIVO_FORMA_PAGAMENTO"};
// Emptied on a new row for the PIX codes: Banrisul's 45 unless the key type was 05, and Sofisa's
// 45 and 47.
const std::vector<const char *> CamposBanco{"CODIGO_BANCO_FORNECEDOR",   "BANCO_CREDITO",
                                            "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                            "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
const std::vector<const char *> CamposPix{"TIPO_CHAVE",         "CHAVE_PIX",          "PIX_QRCODE",
                                          "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                                          "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};

// The rules' writes happen only while the row is edited.
void escreve(AlvoLeiaute &A, const char *Coluna, const QString &Valor)
{
    // A null column reads as empty, so clearing one that is already null writes nothing. The
    // comparison does not trim: a column holding only blanks is still rewritten when cleared.
    if (A.Editando() && A.Valor(S(Coluna)) != Valor)
        A.Escreve(S(Coluna), Valor);
}

void limpa(AlvoLeiaute &A, const std::vector<const char *> &Colunas)
{
    for (const char *c : Colunas)
        escreve(A, c, QString());
}

// Blanks count as empty, so a default also replaces a column that holds only spaces.
bool vazio(const AlvoLeiaute &A, const char *Coluna) { return A.Valor(S(Coluna)).trimmed().isEmpty(); }

// Accepts a null name, so one loop over the pages serves banks that lack some of them.
void mostra(AlvoLeiaute &A, const char *Controle, bool Visivel)
{
    if (Controle)
        A.Mostra(S(Controle), Visivel);
}

// The page control shown with one page, made the active one.
void pagina(AlvoLeiaute &A, const Controles &C, const char *Pagina)
{
    // Relies on mostraTab having hidden the bank's pages first; this shows one and hides none. The
    // page is made visible before it is made active.
    A.Mostra(S(C.Paginas), true);
    A.Mostra(S(Pagina), true);
    A.Ativa(S(Pagina));
}

bool bancoInformado(const AlvoLeiaute &A)
{
    // Empty or non-numeric text converts to 0 and counts as not informed, as "0" does; "041"
    // converts to 41 and counts as informed.
    return A.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).trimmed().toDouble() > 0;
}

// The collection page: the grid, and the collection bank's exit when typed.
void cobranca(AlvoLeiaute &A, const Controles &C)
{
    pagina(A, C, C.Cobranca);
    A.Executa(AcaoLeiaute::MontaGridCampoBoleto);
    // Tests the text shown in the editor, not the row's column. The null test comes first because
    // Sicoob names no such editor.
    if (C.BancoCobranca && !A.TextoExibido(S(C.BancoCobranca)).trimmed().isEmpty())
        A.Executa(AcaoLeiaute::SaidaBancoCobranca);
}

// The tax page: the tax controls and the favoured party hidden but for 16,
// the exercise in eight or six characters.
void tributo(AlvoLeiaute &A, const Controles &C, const QString &Codigo)
{
    // mostraTab has already shown the favoured-party panel, so it must be hidden again here. It
    // stays hidden for 16 too; only the six tax controls return.
    pagina(A, C, C.Tributo);
    for (const char *c : C.Impostos)
        mostra(A, c, false);
    mostra(A, C.Favorecido, false);
    // 16 and 18 take a full date of 8 characters, the other tax codes month and year in 6: code 17
    // gets "Exercício (MMAAAA)" and a limit of 6.
    const bool dia = NaLista("16, 18", Codigo);
    A.Legenda(S(C.RotuloExercicio), dia ? S("Exercício (DDMMAAAA)") : S("Exercício (MMAAAA)"));
    A.Limita(S(C.Exercicio), dia ? 8 : 6);
    if (Codigo == u"16")
        for (const char *c : C.Impostos)
            mostra(A, c, true);
}

// The clearing house of a credit code: "700" for the first list, "018" for
// the second, cleared otherwise when Limpa.
void compensacao(AlvoLeiaute &A, const QString &Codigo, const char *Doc, const char *Ted, bool Limpa)
{
    // The first list wins. With Banrisul's lists, 03 gives "700" and 41 gives "018", while 01 is
    // in neither and keeps its value because Limpa is false; Sofisa and Sicoob pass true, so there
    // 01 empties the column.
    if (NaLista(Doc, Codigo))
        escreve(A, "CODIGO_COMPENSACAO", QStringLiteral("700"));
    else if (NaLista(Ted, Codigo))
        escreve(A, "CODIGO_COMPENSACAO", QStringLiteral("018"));
    else if (Limpa)
        escreve(A, "CODIGO_COMPENSACAO", QString());
}

// An insert also counts as editing, so it has to be ruled out explicitly.
bool editandoGuardada(const AlvoLeiaute &A) { return A.Editando() && !A.Inserindo(); }

// Page rule: it starts from everything hidden and lets the code bring back one page. A code in
// none of the bank's lists, or an empty one, leaves the page control hidden and the favoured-party
// panel shown. It also runs for rows not being edited; then escreve drops the writes and only the
// controls change.
void mostraTab(AlvoLeiaute &A, const Controles &C, const QString &c)
{
    A.Mostra(S(C.Paginas), false);
    for (const char *p : {C.Cc, C.Cobranca, C.Contas, C.Tributo, C.Pix})
        mostra(A, p, false);
    mostra(A, C.Favorecido, true);
    // A new row loses its key type here, before the field rule runs. That is why
    // AjustaLeiautePorTexto reads TIPO_CHAVE beforehand and passes it on.
    if ((C.Banco == 41 || C.Banco == 422) && A.Inserindo())
        limpa(A, {"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    const auto contaEditavel = [&] {
        for (const char *e : C.Conta)
            A.Edita(S(e), true);
        A.Habilita(S(C.BotaoBanco), true);
    };
    // The payee bank's exit runs only for a bank number above 0, so a row without a bank does not
    // trigger it.
    const auto saidaBanco = [&] {
        if (bancoInformado(A))
            A.Executa(AcaoLeiaute::SaidaBancoCredito);
    };
    switch (C.Banco) {
    case 41:
        if (NaLista("01, 03, 05, 10, 41, 43, 45", c)) {
            pagina(A, C, C.Cc);
            // Starts the branch from a known state: clearing group on, PIX controls off. The lines
            // below then adjust it, so going from 45 to another credit code disables the PIX
            // controls again.
            A.Habilita(S(C.Camara), true);
            for (const char *p : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"})
                A.Habilita(S(p), false);
            A.Edita(QStringLiteral("edt_Banrisul_chave_pix"), false);
            contaEditavel();
            saidaBanco();
            // This is the page rule's final say on the group, replacing the state set above: 01
            // and 10 leave it enabled, while 03, 05, 41, 43 and 45 lock it.
            A.Habilita(S(C.Camara), !NaLista("03, 05, 41, 43, 45", c));
            compensacao(A, c, "03, 05", "41, 43", false);
            if (NaLista("45", c)) {
                for (const char *p : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"})
                    A.Habilita(S(p), true);
                A.Edita(QStringLiteral("edt_Banrisul_chave_pix"), true);
                // 45 is in neither list given to compensacao, so its clearing code is written
                // here, on stored rows being edited as well as new ones.
                escreve(A, "CODIGO_COMPENSACAO", QStringLiteral("009"));
            }
            // Runs for every credit code, not just 45, and comes after contaEditavel because the
            // bank-account editors follow the key type; in the other order they would end up
            // editable regardless.
            A.Executa(AcaoLeiaute::CliqueTipoChaveBanrisul);
        } else if (NaLista("20, 30, 31", c)) {
            cobranca(A, C);
        } else if (NaLista("11", c)) {
            pagina(A, C, C.Contas);
            A.Executa(AcaoLeiaute::LayoutContaPelaEscolha);
        } else if (NaLista("16, 17, 18", c)) {
            tributo(A, C, c);
        }
        return;
    case 422:
        if (NaLista("CC, DOC, TED, CHQ", c)) {
            pagina(A, C, C.Cc);
            const bool cheque = c == u"CHQ";
            // A cheque has no clearing house to choose: the panel disappears and the column is not
            // written here.
            A.Mostra(QStringLiteral("pnlSafraCamaraCompensacao"), !cheque);
            if (cheque) {
                A.Legenda(S(C.Cc), S("Cheque Administrativo"));
            } else {
                A.Legenda(S(C.Cc), S("DOC / TED / Crédito em Conta"));
                // DOC gives "01", TED "02" and CC "03". The code follows entirely from the form of
                // posting, so the group is disabled next.
                escreve(A, "CODIGO_COMPENSACAO", c == u"DOC" ? S("01") : c == u"TED" ? S("02") : S("03"));
                A.Habilita(S(C.Camara), false);
            }
            contaEditavel();
            saidaBanco();
            escreve(A, "TIPO_DOCUMENTO", QStringLiteral("OUT"));
            escreve(A, "INDICATIVO_FORMA_PAGAMENTO", QStringLiteral("01"));
        } else if (NaLista("CAB, COB", c)) {
            A.Legenda(S(C.Cobranca), S("Liquidação de cobrança"));
            cobranca(A, C);
            // Unlike the credit branch, this only fills gaps, so a stored collection row keeps its
            // own values. A new row gets the same two values outright from limpaCampos.
            if (vazio(A, "TIPO_DOCUMENTO"))
                escreve(A, "TIPO_DOCUMENTO", QStringLiteral("OUT"));
            if (vazio(A, "INDICATIVO_FORMA_PAGAMENTO"))
                escreve(A, "INDICATIVO_FORMA_PAGAMENTO", QStringLiteral("01"));
        }
        return;
    case 637:
    case 756: {
        // Sofisa and Sicoob: the same rules on their own lists (Sofisa also PIX).
        const bool sofisa = C.Banco == 637;
        // The lists differ by bank: 44 is a credit code for Sofisa only, where it also locks the
        // clearing group and takes "018". 05 belongs to both banks and leaves the group enabled.
        const char *credito = sofisa ? "01, 03, 04, 05, 41, 43, 44, 50, 70" : "01, 03, 05, 41, 43";
        const char *fixas = sofisa ? "03, 41, 43, 44" : "03, 41, 43";
        const char *ted = sofisa ? "41, 43, 44" : "41, 43";
        const char *tributos = sofisa ? "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27" : "16, 17, 18";
        if (NaLista(credito, c)) {
            pagina(A, C, C.Cc);
            A.Habilita(S(C.Camara), !NaLista(fixas, c));
            // Only a stored row gets its clearing code here: 03 gives "700", 41 gives "018" and 01
            // empties it. New rows are left to limpaCampos, which runs afterwards.
            if (editandoGuardada(A))
                compensacao(A, c, "03", ted, true);
            saidaBanco();
        } else if (NaLista("30, 31", c)) {
            cobranca(A, C);
        } else if (NaLista("11", c)) {
            pagina(A, C, C.Contas);
            A.Executa(AcaoLeiaute::LayoutContaPelaEscolha);
        } else if (NaLista(tributos, c)) {
            tributo(A, C, c);
        } else if (sofisa && NaLista("45, 47", c)) {
            pagina(A, C, C.Pix);
            // 45 pays by key and 47 by QR code, so exactly one of the two inputs is enabled: for
            // 47 the key type and key are disabled and the QR code field is open.
            const bool chave = NaLista("45", c);
            A.Habilita(QStringLiteral("ckb_Sofisa_tipo_chave_pix"), chave);
            A.Habilita(QStringLiteral("edt_Sofisa_chave_pix"), chave);
            A.Habilita(QStringLiteral("edt_sofisa_pix_qrcode"), !chave);
            escreve(A, "FINALIDADE_DOC", QStringLiteral("01"));
        }
        return;
    }
    }
}

// The bank-name and bar-code type labels emptied.
void limpaRotulos(AlvoLeiaute &A, const Controles &C)
{
    A.Legenda(S(C.RotuloBanco), QString());
    A.Legenda(S(C.RotuloTipo), QString());
}

// TipoChave: the key type the row had when the rules began (the page rule
// of a new row clears the column, the key-type choice still shows it).
void limpaCampos(AlvoLeiaute &A, const Controles &C, const QString &c, const QString &TipoChave)
{
    // Field rule: a stored row returns untouched, so showing or editing it never wipes its
    // columns. For a new row the columns of other kinds of payment are cleared first and the
    // defaults written after, an order the later emptiness tests depend on.
    if (!A.Inserindo())
        return;
    const bool safra = C.Banco == 422;
    // These two are written whatever the code. The contributor type survives for tax codes, but
    // the credit and collection branches clear it again with CamposImposto.
    escreve(A, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("F"));
    escreve(A, "TIPO_CONTRIBUINTE", QStringLiteral("2"));
    // A bank of exactly "0" is stored as null, so the column reads as not filled in.
    if (A.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).trimmed() == u"0")
        escreve(A, "CODIGO_BANCO_FORNECEDOR", QString());
    if (safra) {
        escreve(A, "INDICATIVO_FORMA_PAGAMENTO", QStringLiteral("01"));
        escreve(A, "TIPO_DOCUMENTO", QStringLiteral("OUT"));
    }
    // These lists are not identical to the page rule's. Banrisul's 05 and Sofisa's 04 show the
    // credit page but match no branch below, so a new row with them gets only the defaults above
    // and the remembered form does not change.
    const char *credito = C.Banco == 41    ? "01, 03, 10, 41, 43, 45"
                          : safra          ? "CC, DOC, TED, CHQ"
                          : C.Banco == 637 ? "01, 03, 05, 41, 43, 44, 50, 70"
                                           : "01, 03, 05, 41, 43";
    // Forms after which the bar-code type may stay. Sofisa's 50 and 70 are credit codes but absent
    // here, so moving from 50 to 01 clears the type as if coming from another kind of payment.
    const char *creditoAnterior = C.Banco == 41 ? "01, 10, 03, 41, 43, 45" : C.Banco == 637 ? "01, 03, 05, 41, 43, 44"
                                                                                            : "01, 03, 05, 41, 43";
    const char *cobrancas = C.Banco == 41 ? "20, 30, 31" : safra ? "CAB, COB" : "30, 31";
    const char *tributos = C.Banco == 637 ? "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27" : safra ? "" : "16, 17, 18";
    bool tratada = false;
    if (NaLista(credito, c)) {
        tratada = true;
        limpa(A, CamposCodigoBarras);
        limpa(A, CamposFgts);
        limpa(A, CamposImposto);
        if (!safra)
            limpa(A, {"INDICATIVO_FORMA_PAGAMENTO"});
        limpa(A, {"VALOR_DOCUMENTO"});
        A.Executa(AcaoLeiaute::LimpaCodigoBarras);
        if (safra)
            limpa(A, {"FINALIDADE_DOC"});
        const QString anterior = A.FormaAnterior();
        // The type and its labels are dropped only when the previous form was of another kind:
        // Banrisul going from 20 to 01 clears them, from 01 to 03 leaves them. With no previous
        // form remembered nothing is dropped.
        if (!safra && !anterior.isEmpty() && !NaLista(creditoAnterior, anterior)) {
            limpa(A, {"ID_TIPO_CODBAR"});
            limpaRotulos(A, C);
        }
        A.Executa(AcaoLeiaute::FechaGrade);
        if (!safra) {
            const std::pair<const char *, const char *> padroes[] = {
                {"FINALIDADE_TED", "5"}, {"FINALIDADE_DOC", "20"}, {"COMP_TIPO_SERVICO", "01"}};
            // Banrisul keeps values already present and only fills gaps; Sofisa and Sicoob
            // overwrite all three columns.
            for (const auto &[coluna, valor] : padroes)
                if (C.Banco != 41 || vazio(A, coluna))
                    escreve(A, coluna, S(valor));
            if (vazio(A, "INDICATIVO_FORMA_PAGAMENTO"))
                escreve(A, "INDICATIVO_FORMA_PAGAMENTO", QStringLiteral("01"));
            A.Habilita(S(C.Camara), true);
            // For these codes the clearing house is implied: 03 gives "700" and the rest "018",
            // with the group locked. Banrisul's list includes 10, so a new row with 10 ends locked
            // on "018" although the page rule had enabled the group.
            const char *fixas = C.Banco == 41 ? "03, 41, 43, 10" : C.Banco == 637 ? "03, 41, 43, 44" : "03, 41, 43";
            if (NaLista(fixas, c)) {
                A.Habilita(S(C.Camara), false);
                escreve(A, "CODIGO_COMPENSACAO", c == u"03" ? QStringLiteral("700") : QStringLiteral("018"));
            } else {
                escreve(A, "CODIGO_COMPENSACAO", QString());
            }
        }
        if (C.Banco == 41 && NaLista("45", c)) {
            // Must follow the block above, which has just emptied the clearing code because 45 is
            // not among the fixed ones.
            escreve(A, "CODIGO_COMPENSACAO", QStringLiteral("009"));
            // Uses the key type from before the page rule, since the column is already empty by
            // now. Type 05 pays by bank details, so the account columns and key are kept; for
            // another type they are cleared and the key is taken from the supplier below.
            if (TipoChave != u"05") {
                limpa(A, CamposBanco);
                limpa(A, {"TIPO_CHAVE", "CHAVE_PIX"});
            }
            limpa(A, {"PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                      "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
            // Only gaps are filled from the supplier, so with type 05 a key already on the row is
            // kept. The key-type step comes afterwards because it works from the type just
            // written.
            for (const char *coluna : {"CHAVE_PIX", "TIPO_CHAVE"})
                if (vazio(A, coluna))
                    escreve(A, coluna, A.DoFornecedor(S(coluna)));
            A.Executa(AcaoLeiaute::CliqueTipoChaveBanrisul);
        }
    } else if (NaLista(cobrancas, c)) {
        tratada = true;
        // Safra keeps its payment indication.
        limpa(A, safra ? std::vector<const char *>{"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED"}
                       : CamposTransferencia);
        limpa(A, CamposFgts);
        limpa(A, CamposImposto);
        limpa(A, CamposCodigoBarras);
        if (safra) {
            limpa(A, {"FINALIDADE_DOC", "ID_TIPO_CODBAR"});
            limpaRotulos(A, C);
        } else {
            // The bar-code type stays in place here, whereas Safra clears it; this is why a later
            // change to a credit code has to compare with the previous form.
            escreve(A, "FINALIDADE_DOC", QStringLiteral("3"));
        }
    } else if (NaLista(tributos, c)) {
        tratada = true;
        limpa(A, CamposTransferencia);
        limpa(A, CamposCodigoBarras);
        limpa(A, {"ID_TIPO_CODBAR", "VALOR_DOCUMENTO"});
        A.Executa(AcaoLeiaute::LimpaCodigoBarras);
        limpaRotulos(A, C);
        A.Executa(AcaoLeiaute::FechaGrade);
        // Only 16 shows the reference and payment-code controls (see tributo), so for other tax
        // codes their columns are emptied instead of keeping values the user cannot see.
        if (c != u"16") {
            limpa(A, {"NUMERO_REFERENCIA_TRIBUTO"});
            limpa(A, CamposInss);
        }
        escreve(A, "FINALIDADE_DOC", QStringLiteral("3"));
    } else if (C.Banco == 637 && NaLista("45, 47", c)) {
        limpa(A, CamposBanco);
        limpa(A, CamposPix);
    }
    // Stored last, because the credit branch still needs the earlier form for its comparison.
    if (tratada)
        A.GuardaFormaAnterior(c);
}

} // namespace

bool NaLista(const char *Lista, const QString &Codigo)
{
    // The empty test is needed because every text contains the empty one. The match is on any part
    // of the text and is case-sensitive: "16" is found in "16, 17, 18", but so would "6" be. A
    // code added to a list must therefore not contain another code in use that should stay out of
    // it.
    return !Codigo.isEmpty() && QString::fromLatin1(Lista).contains(Codigo);
}

void AjustaLeiautePorTexto(AlvoLeiaute &A, int Banco)
{
    const Controles *c = Banco == 41 ? &Banrisul : Banco == 422 ? &Safra : Banco == 637 ? &Sofisa : Banco == 756 ? &Sicoob
                                                                                                                  : nullptr;
    // Any other bank leaves the row and the window untouched.
    if (!c)
        return;
    // Both values are read before any rule runs, and the page rule must precede the field rule: it
    // clears columns of a new row that the field rule then fills with defaults.
    const QString codigo = A.Valor(QStringLiteral("MODALIDADE_PAGAMENTO"));
    const QString tipoChave = A.Valor(QStringLiteral("TIPO_CHAVE"));
    mostraTab(A, *c, codigo);
    limpaCampos(A, *c, codigo, tipoChave);
    // "Dados Bancários" keeps its key type.
    if (tipoChave == u"05" && Banco == 41 && NaLista("45", codigo))
        escreve(A, "TIPO_CHAVE", tipoChave);
}
