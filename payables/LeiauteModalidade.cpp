/*
 * Decides, from a payment row's bank and form code, which pages, panels and editors are shown or
 * enabled and which columns are filled in or cleared. The rules are data: builder functions return
 * the tables of each bank, static lists keep them, and aplicaRegra turns the matching rule into
 * calls on the AlvoLeiaute target, which also supplies the row's values. AjustaLeiaute drives a
 * full refresh, AplicaEntrada serves the two layouts held as combo pages, and FormaEscolhida makes
 * the writes that follow a choice. Writes made here go through escreve, which drops them unless
 * the row is being edited.
 */
#include "payables/LeiauteModalidade.h"

#include <algorithm>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

using E = Exibicao;
using L = LegendaDaPagina;
constexpr auto Grade = AcaoLeiaute::MontaGridCampoBoleto;
constexpr Condicao ComFgts{"PAGAMENTO_FGTS", "1"};
// The third field negates the test, so this holds for whatever is not exactly the text 1, an empty
// PAGAMENTO_FGTS included. Together with ComFgts it splits the rows in two with no overlap.
constexpr Condicao SemFgts{"PAGAMENTO_FGTS", "1", true};

// The tax panels by prefix; the layout's suffix completes the name.
constexpr const char *Exercicio = "pnlDataExercicio";
constexpr const char *Parcela = "pnlParcelaTributo";
constexpr const char *ReceitaBruta = "pnlReceitaTributo";
constexpr const char *OutrasEntidades = "pnlValorOutrasEntidades";
constexpr const char *InscricaoEstadual = "pnlIeTributo";
constexpr const char *DividaAtiva = "pnlDividaAtivaTributo";
constexpr const char *TipoServico = "pnlTipoServicoTributo";
constexpr const char *Fgts = "pnlFGTS";
constexpr const char *Honorario = "pnlHonorario";
constexpr const char *CodigoPagamento = "pnlCodigoPagamento";
constexpr const char *NumReferencia = "pnlNumReferencia";
constexpr const char *TipoDocumentoTrib = "pnlTipoDocumentoTrib";

using Codigos = std::vector<const char *>;

// The rules of a tax code: the tributes' page, name and document panels,
// the tax panels shown (exercise first when Exercicio is set) and the
// exercise label's caption.
RegraCodigo tributo(Codigos codigos, const char *pagina, Exibicao nome, std::vector<const char *> paineis,
                    const char *exercicio)
{
    // A null exercise leaves both the panel and the caption out. Because AjustaTributos is set
    // below, aplicaRegra then hides the exercise panel instead of leaving it as the last code had
    // it.
    if (exercicio)
        paineis.insert(paineis.begin(), Exercicio);
    // The panel names must be the same prefixes as in the layout's PaineisTributo: aplicaRegra
    // walks that list and shows a panel when its prefix is found here. A prefix missing from the
    // layout's list would have no effect.
    return RegraCodigo{.Codigos = std::move(codigos), .Pagina = pagina, .Nome = nome, .Documento = Exibicao::Esconde,
                       .AjustaTributos = true, .Tributos = std::move(paineis), .Exercicio = exercicio};
}

// Controls enabled (or visible) only for the codes listed: one general rule each.
void soNosCodigos(std::vector<RegraGeral> &r, std::initializer_list<const char *> controles, const Codigos &codigos,
                  bool visibilidade = false)
{
    // A general rule sets its control both ways, on for a listed code and off for the others, so
    // no separate rule has to undo it when the code changes. By default it switches enabling; with
    // visibilidade it switches showing.
    for (const char *c : controles)
        r.push_back({c, visibilidade, codigos, true});
}
// Controls enabled (or visible) unless the code is one listed.
void excetoNosCodigos(std::vector<RegraGeral> &r, std::initializer_list<const char *> controles, const Codigos &codigos,
                      bool visibilidade = false)
{
    // Here a code that no list mentions leaves the control on, the reverse of soNosCodigos. A new
    // form code therefore gets these controls without an edit, while the other kind has to be
    // extended.
    for (const char *c : controles)
        r.push_back({c, visibilidade, codigos});
}

LeiauteBanco bancoDoBrasil()
{
    const char *cc = "TabCreditoCCBB", *cobranca = "TabDupBancariaBB", *tributo = "TabTributoBB";
    // The local name tributo is the page and hides the helper function of that name, so the rule
    // is assembled by hand. It differs from the helper in a fixed page, a hidden payee name and an
    // exercise panel that is not optional.
    const auto tributos = [&](std::vector<const char *> codigos, std::vector<const char *> paineis, const char *exercicio) {
        paineis.insert(paineis.begin(), Exercicio);
        return RegraCodigo{.Codigos = std::move(codigos), .Pagina = tributo, .Nome = E::Esconde, .Documento = E::Esconde,
                           .AjustaTributos = true, .Tributos = std::move(paineis), .Exercicio = exercicio};
    };
    // Code 11 depends on the order inside aplicaRegra. Opening the billing page first hides the
    // tax page and, with no Tributos listed, all the tax panels are hidden too; Mostra then brings
    // the tax page and pnlFGTSBB back if PAGAMENTO_FGTS is 1. If it is not, FINALIDADE_DOC
    // receives 98 instead.
    return {
        .Banco = 1,
        .Aba = "TabBrasil",
        .AtivaAba = false,
        .Lancamento = "dbFormaLancamento",
        .Paginas = "pgFormaLancBB",
        .PaginasInternas = {{cc, "Crédito em Conta Corrente"},
                            {cobranca, "Liquidação de Títulos em Carteira de Cobrança"},
                            {tributo, "Tributo"}},
        .Sufixo = "BB",
        .PaineisTributo = {Exercicio, Parcela, ReceitaBruta, OutrasEntidades, InscricaoEstadual, DividaAtiva, TipoServico, Fgts},
        .PainelNome = "pnlFavorecidoBB",
        .PainelDocumento = "pnlDadosFavorecidoBB",
        .PrefixoTributo = "",
        .Regras =
            {
                {.Codigos = {"01", "02", "03", "04", "05", "10"}, .Pagina = cc, .Nome = E::Mostra, .Documento = E::Mostra},
                {.Codigos = {"30", "31"}, .Pagina = cobranca, .Nome = E::Mostra, .Documento = E::Mostra, .Acoes = {Grade}},
                {.Codigos = {"11"},
                 .Pagina = cobranca,
                 .Nome = E::Mostra,
                 .Documento = E::Esconde,
                 .AjustaTributos = true,
                 .Mostra = {{tributo, ComFgts}, {"pnlFGTSBB", ComFgts}},
                 .Escritas = {{"FINALIDADE_DOC", "98", SemFgts}},
                 .Acoes = {Grade}},
                tributos({"16"}, {OutrasEntidades}, "Exercício (DDMMAAAA)"),
                tributos({"17"}, {OutrasEntidades}, "Exercício (MMAAAA)"),
                tributos({"18"}, {ReceitaBruta, OutrasEntidades}, "Exercício (MMAAAA)"),
                tributos({"21"}, {InscricaoEstadual}, "Exercício (MMAAAA) / N° Parcela"),
                tributos({"22", "23", "24"}, {Parcela, OutrasEntidades, InscricaoEstadual, DividaAtiva}, "Exercício (MMAAAA)"),
            },
        .ParaTodos =
            {
                {"dbeCodBancoForn", false, {"10"}},
                {"dbAgFornBB", false, {"02", "10"}},
                {"dbDigAgFornBB", false, {"02", "10"}},
                {"dbCcFornBB", false, {"02", "10"}},
                {"dbDigCcFornBB", false, {"02", "10"}},
                {"rgTipoServicoBB/0", false, {"05"}},
                {"rgTipoServicoDupBB", false, {"30", "31"}},
                {"pnlTipoServPagBB", true, {"04"}},
                {"ckPagFGTSBB", true, {"11"}, true},
            },
    };
}

LeiauteBanco santander()
{
    const char *cc = "TabCreditoCCSantander", *cobranca = "TabDupBancariaSantander", *tributo = "TabTributoSantander",
               *ipva = "TabIpvaSantander", *contas = "TabContasTributosComCodigoBarrasSantander";
    const char *conta = "pnlTipoContaSantander", *camara = "pnlCamaraCompensacaoSantander",
               *servico = "pnlTipoServicoSantander", *fgts = "pnlFGTSSantander";
    const char *referencia[] = {"lblReferenciaTributoSantander", "dbeReferenciaTributoSantander"};
    // Builds the rules of the credit page. The service panel is shown for all of them, and the
    // account and clearing-house panels are either shown or hidden explicitly, so neither keeps
    // the state a previous code gave it.
    const auto credito = [&](std::vector<const char *> codigos, bool contaECamara, bool observacao) {
        RegraCodigo r{.Codigos = std::move(codigos), .Pagina = cc, .Legenda = L::Texto, .Nome = E::Mostra,
                      .Documento = E::Mostra, .Mostra = {{servico}}, .Esconde = {fgts}, .Observacao = observacao};
        if (contaECamara)
            r.Mostra.insert(r.Mostra.end(), {{conta}, {camara}});
        else
            r.Esconde.insert(r.Esconde.end(), {conta, camara});
        return r;
    };
    // The caption of these pages is the layout's PrefixoTributo followed by the text of the chosen
    // form, where the credit rules use the text alone.
    const auto tributos = [&](std::vector<const char *> codigos, std::vector<const char *> paineis, const char *exercicio) {
        paineis.insert(paineis.begin(), {Exercicio, TipoServico});
        return RegraCodigo{.Codigos = std::move(codigos), .Pagina = tributo, .Legenda = L::PrefixoMaisTexto,
                           .Nome = E::Esconde, .Documento = E::Esconde, .AjustaTributos = true,
                           .Tributos = std::move(paineis), .Exercicio = exercicio};
    };
    RegraCodigo darf = tributos({"16"}, {OutrasEntidades}, "Exercício (\"DDMMAAAA\")");
    // Rules touch only the controls they name, so 16 enables the reference label and editor and 17
    // disables them again. The other tax codes of this bank leave the pair as it was.
    darf.Habilita = {referencia[0], referencia[1]};
    RegraCodigo gps = tributos({"17"}, {OutrasEntidades}, "Exercício (\"MMAAAA\")");
    gps.Desabilita = {referencia[0], referencia[1]};
    RegraCodigo autenticacao = credito({"20"}, false, true);
    // Code 20 has to leave the FGTS panel as it is, so the entry is taken out of the hide list; 35
    // gets the same treatment below. The erase needs find to succeed, which holds because credito
    // puts fgts in that list for each rule it builds.
    autenticacao.Esconde.erase(std::find(autenticacao.Esconde.begin(), autenticacao.Esconde.end(), fgts));
    RegraCodigo oct = credito({"35"}, false, false);
    oct.Esconde.erase(std::find(oct.Esconde.begin(), oct.Esconde.end(), fgts));
    // This layout also activates its own tab. The two general rules at the end carry a fourth and
    // a fifth field: the bank editor and its search button are on when the code is not 01 and the
    // payable has no favoured party of its own. Code 03 with CODIGO_FAVORECIDO 12 therefore leaves
    // them off.
    return {
        .Banco = 33,
        .Aba = "TabSantander",
        .AtivaAba = true,
        .Lancamento = "dbFormaLancamentoSantander",
        .Paginas = "pgFormaLancSantander",
        .PaginasInternas = {{cc, "Crédito em Conta Corrente"},
                            {cobranca, "Liquidação de Títulos em Carteira de Cobrança"},
                            {tributo, "Tributo"},
                            {ipva, "IPVA"},
                            {contas, "Pagamento de Contas e Tributos com Código de Barras"}},
        .Sufixo = "Santander",
        .PaineisTributo = {Exercicio, Parcela, ReceitaBruta, OutrasEntidades, InscricaoEstadual, DividaAtiva, TipoServico, Fgts},
        .PainelNome = "pnlFavorecidoSantander",
        .PainelDocumento = "pnlDadosFavorecidoSantander",
        .PrefixoTributo = "Tributos e Impostos SEM código de barras - ",
        .Regras =
            {
                credito({"01", "05", "10"}, false, true),
                credito({"03"}, true, true),
                autenticacao,
                oct,
                {.Codigos = {"30", "31"}, .Pagina = cobranca, .Legenda = L::Texto, .Nome = E::Mostra, .Documento = E::Mostra,
                 .Acoes = {Grade}},
                {.Codigos = {"11"},
                 .Pagina = contas,
                 .Legenda = L::Texto,
                 .Nome = E::Mostra,
                 .Documento = E::Mostra,
                 .Escritas = {{"FINALIDADE_DOC", "98"}},
                 .Acoes = {AcaoLeiaute::LayoutContaComCodigoBarras, Grade}},
                darf,
                gps,
                tributos({"18"}, {ReceitaBruta, OutrasEntidades}, "Exercício (\"DDMMAAAA\")"),
                tributos({"22", "23", "24"}, {Parcela, InscricaoEstadual, DividaAtiva}, "Exercício (\"MMAAAA\")"),
                {.Codigos = {"25", "26", "27"}, .Pagina = ipva, .Legenda = L::PrefixoMaisTexto, .Nome = E::Esconde,
                 .Documento = E::Esconde},
            },
        .ParaTodos =
            {
                {"dbeCodBancoFornSantander", false, {"01"}, false, true},
                {"psqBancoSantander1", false, {"01"}, false, true},
            },
    };
}

// Bradesco's file-transfer layout as the dispatcher sees it: the inner page
// of each code (the posting list's own choice is bradescoArquivo below).
LeiauteBanco bradescoArquivoDespacho()
{
    const char *cc = "TabSheet_cc", *doc = "TabSheet_doc", *terceiro = "TabSheet_terceiro", *cheque = "TabSheet_ChequeOp",
               *dda = "TabDDA", *paginas = "PageControl2";
    // Shows the page control as well as the page inside it, and gives the page a fixed caption
    // rather than the text of the chosen form.
    const auto pagina = [&](const char *codigo, const char *p, const char *legenda) {
        return RegraCodigo{.Codigos = {codigo}, .Pagina = p, .Mostra = {{paginas}}, .LegendaFixa = legenda};
    };
    RegraCodigo corrente = pagina("01", cc, "Crédito em Conta Corrente");
    // Code 01 drops the request to show the page control, so the control keeps the visibility it
    // has. The write added next applies to rows being inserted, so an existing document type is
    // not replaced.
    corrente.Mostra.clear();
    corrente.Escritas = {{"TIPO_DOCUMENTO", "05", {}, true}};
    RegraCodigo tedCip = pagina("07", doc, "TED CIP");
    tedCip.Escritas = {{"CAMPO_LIVRE", "C", {}, true}};
    RegraCodigo rastreamento = pagina("30", dda, "Rastreamento de Titulos (DDA)");
    // Both conditions must hold: the supplier's bank is a number above zero and is not 237. Bank
    // 341 shows the panel; an empty column, 0 and 237 hide it.
    rastreamento.Mostra.push_back({"Panel14", {"CODIGO_BANCO_FORNECEDOR"}, {"CODIGO_BANCO_FORNECEDOR", "237", true}});
    // Bank 237 has two entries in the list of layouts, and Exige tells them apart. The rule for 31
    // names no page, which makes aplicaRegra skip its page loop, the activation and the caption;
    // its own show and hide lists do the work.
    return {
        .Banco = 237,
        .Exige = LeiauteBanco::Leiaute::OutroLeiaute,
        .Aba = "TabBradesco",
        .AtivaAba = false,
        .Lancamento = "DBComboBox1",
        .Paginas = paginas,
        .PaginasInternas = {{cc, ""}, {doc, ""}, {terceiro, ""}, {cheque, ""}, {dda, ""}},
        .Sufixo = "",
        .PaineisTributo = {},
        .PainelNome = nullptr,
        .PainelDocumento = nullptr,
        .PrefixoTributo = "",
        .Regras =
            {
                corrente,
                {.Codigos = {"02"}, .Pagina = cheque, .Mostra = {{paginas}}},
                pagina("03", doc, "DOC - Documento de Ordem de Crédito"),
                pagina("05", cc, "Crédito em Conta Corrente Real Time"),
                tedCip,
                pagina("08", doc, "TED STR"),
                // The tracking page and the active page stay as they are.
                {.Codigos = {"31"}, .Mostra = {{paginas}, {terceiro}}, .Esconde = {cc, doc, cheque}},
                rastreamento,
            },
    };
}

// The tax panels, tax codes and PIX codes Bradesco CNAB 240 and Itaú share.
const std::vector<const char *> PaineisCnab240{Exercicio,   Parcela,         ReceitaBruta, OutrasEntidades, InscricaoEstadual,
                                               DividaAtiva, Honorario, CodigoPagamento, TipoServico,     NumReferencia};

// Mantidas names pages that the tax codes must not hide when they open the tax page. An empty list
// means that all the other inner pages are hidden.
std::vector<RegraCodigo> tributosCnab240(const char *Tributo, const char *Ipva, const Codigos &Mantidas)
{
    std::vector<RegraCodigo> r{
        tributo({"16"}, Tributo, E::Mostra, {OutrasEntidades, CodigoPagamento, TipoServico, NumReferencia},
                "Exercício (DDMMAAAA)"),
        tributo({"17"}, Tributo, E::Mostra, {OutrasEntidades, TipoServico}, "Exercício (MMAAAA)"),
        tributo({"18"}, Tributo, E::Mostra, {ReceitaBruta, OutrasEntidades, TipoServico}, "Exercício (DDMMAAAA)"),
        tributo({"22"}, Tributo, E::Mostra, {Parcela, InscricaoEstadual, DividaAtiva, Honorario, TipoServico},
                "Exercício (MMAAAA)"),
    };
    // This runs before the 25 and 27 rule is appended, so that rule does not get the kept pages
    // and hides them like the rest. Moving the loop below the push_back would change that.
    for (RegraCodigo &x : r)
        x.PaginasMantidas = Mantidas;
    // AjustaTributos is not set, so the tax panels keep whatever state they had; they sit on a
    // page this rule does not open.
    r.push_back({.Codigos = {"25", "27"}, .Pagina = Ipva, .Nome = E::Mostra, .Documento = E::Esconde});
    return r;
}

// 45 (a key: its type and editor enabled, the QR code's disabled) and 47
// (the other way round): the PIX page shown, the others hidden, and the
// service type set.
struct EditoresPix {
    // Escondidas has to list the pages to hide by name, because the PIX rules carry no Pagina and
    // so do not go through the loop that hides the other inner pages.
    const char *Pagina, *TipoChave, *Chave, *QrCode, *Servico;
    Codigos Escondidas;
};
std::vector<RegraCodigo> pixCnab240(const EditoresPix &P)
{
    std::vector<RegraCodigo> r;
    // The first pass makes the rule for 45 and the second the one for 47, with the same two lists
    // of editors swapped between enabled and disabled. Since each rule names both lists, going
    // from one code to the other leaves no editor in the wrong state.
    for (const bool chave : {true, false}) {
        const std::vector<const char *> daChave{P.TipoChave, P.Chave}, qr{P.QrCode};
        r.push_back({.Codigos = {chave ? "45" : "47"}, .Mostra = {{P.Pagina}}, .Esconde = P.Escondidas,
                     .Habilita = chave ? daChave : qr, .Desabilita = chave ? qr : daChave,
                     .Escritas = {{"FINALIDADE_DOC", P.Servico}}});
    }
    return r;
}

// Joins the rule lists in the order given. The order matters, because aplicaLeiaute stops at the
// first rule that holds the code: a code repeated in a later part would not be reached.
std::vector<RegraCodigo> junta(std::initializer_list<std::vector<RegraCodigo>> partes)
{
    std::vector<RegraCodigo> r;
    for (const auto &p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

LeiauteBanco bradescoCnab240()
{
    const char *cc = "TabCreditoCCBradesco", *cobranca = "TabDupBancariaBradesco", *trib = "TabTributoBradesco",
               *ipva = "TabIpvaBradeco", *contas = "TabContasTributosComCodigoBarras", *pix = "TabPix";
    // These lists are applied even to a code that has no rule of its own below. Code 13, for
    // instance, opens no page here but still enables rgTipoServicoDupBradesco/1.
    std::vector<RegraGeral> todos;
    excetoNosCodigos(todos, {"dbAgFornBradesco", "dbDigAgFornBradesco", "dbCcFornBradesco", "dbDigCcFornBradesco"},
                     {"02", "10"});
    const Codigos credito{"01", "02", "03", "10", "41"};
    soNosCodigos(todos, {"rgTipoServicoBradesco/0", "rgTipoServicoBradesco/5"}, {"01", "02", "03", "05", "10", "41"});
    soNosCodigos(todos, {"rgTipoServicoBradesco/1", "rgTipoServicoBradesco/6", "rgTipoServicoBradesco/7"}, credito);
    soNosCodigos(todos, {"rgTipoServicoBradesco/2"}, {"01", "02", "03", "05", "10", "30", "31", "41", "43"});
    soNosCodigos(todos, {"rgTipoServicoBradesco/3"}, {"16", "17", "18", "19", "21", "22", "25", "27"});
    soNosCodigos(todos, {"rgTipoServicoBradesco/4"}, {"01", "02", "03", "04", "10", "41"});
    soNosCodigos(todos, {"rgTipoServicoBradesco/8"}, {"01", "02", "03", "05", "06", "10", "30", "31", "41", "43"});
    soNosCodigos(todos, {"rgTipoServicoDupBradesco/0"}, {"30", "31"});
    soNosCodigos(todos, {"rgTipoServicoDupBradesco/1"}, {"13", "30", "31"});
    soNosCodigos(todos, {"rgTipoServicoDupBradesco/2"}, {"19", "28"});
    // The entry of bank 237 for CNAB 240. PIX is both an inner page and the target of the two PIX
    // rules: the loop over inner pages hides it for the codes that open another page, while 45 and
    // 47 show it and hide the other five by name.
    return {
        .Banco = 237,
        .Exige = LeiauteBanco::Leiaute::Cnab240,
        .Aba = "TabBradescoCNAB240",
        .AtivaAba = false,
        .Lancamento = "DBCBFormaLancamentoBradesco",
        .Paginas = "pgFormaLancBradesco",
        .PaginasInternas = {{cc, "Crédito em Conta Corrente"},
                            {cobranca, "Liquidação de Títulos em Carteira de Cobrança"},
                            {trib, "Tributo"},
                            {ipva, "IPVA"},
                            {contas, "Contas e Tributos com Código de Barras"},
                            {pix, "Pix"}},
        .Sufixo = "Bradesco",
        .PaineisTributo = PaineisCnab240,
        .PainelNome = "pnlFavorecidoBradesco",
        .PainelDocumento = "pnlDadosFavorecidoBradesco",
        .PrefixoTributo = "",
        .Regras = junta({{{.Codigos = {"01", "02", "03", "04", "05", "10", "41", "43"}, .Pagina = cc, .Nome = E::Mostra,
                           .Documento = E::Mostra},
                          {.Codigos = {"11"}, .Pagina = contas, .Nome = E::Mostra, .Documento = E::Mostra,
                           .Acoes = {AcaoLeiaute::LayoutContaComCodigoBarras}},
                          {.Codigos = {"19", "30", "31"}, .Pagina = cobranca, .Nome = E::Mostra, .Documento = E::Mostra,
                           .Acoes = {Grade}}},
                         tributosCnab240(trib, ipva, {}),
                         pixCnab240({pix, "cxDBRG_tipo_chave_pix", "DBM_chave_pix", "DBM_pix_qrcode", "01",
                                     {cobranca, trib, ipva, contas, cc}})}),
        .ParaTodos = todos,
    };
}

LeiauteBanco itau()
{
    const char *cc = "TabCreditoCCItau", *cobranca = "TabDupBancariaItau", *trib = "TabTributoItau", *ipva = "TabIpvaItau",
               *pix = "tbPIX";
    // The agency and account editors are off for 02 and 10, the two codes for which FormaEscolhida
    // also clears those columns at this bank. Change both places together.
    std::vector<RegraGeral> todos;
    excetoNosCodigos(todos, {"dbAgFornItau", "dbDigAgFornItau", "dbCcFornItau", "dbDigCcFornItau"}, {"02", "10"});
    soNosCodigos(todos, {"rgTipoServicoItau/0", "rgTipoServicoItau/5"}, {"01", "02", "03", "05", "10", "41"});
    soNosCodigos(todos, {"rgTipoServicoItau/1", "rgTipoServicoItau/6", "rgTipoServicoItau/7"},
                 {"01", "02", "03", "10", "41"});
    soNosCodigos(todos, {"rgTipoServicoItau/2", "rgTipoServicoItau/8"},
                 {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"});
    soNosCodigos(todos, {"rgTipoServicoItau/3"}, {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"});
    soNosCodigos(todos, {"rgTipoServicoItau/4"}, {"01", "02", "03", "10", "41", "60"});
    soNosCodigos(todos, {"rgTipoServicoDupItau/0", "rgTipoServicoDupItau/1"}, {"13", "30", "31"});
    soNosCodigos(todos, {"rgTipoServicoDupItau/2"}, {"19", "28"});
    // The payer panel is set explicitly by each of the billing rules, hidden for 13, 19 and 28 and
    // shown for 30 and 31, so it follows the code in both directions. Nomes gives one panel a full
    // name, since the prefix plus this layout's suffix would not match its control.
    return {
        .Banco = 341,
        .Aba = "TabItau",
        .AtivaAba = false,
        .Lancamento = "dbFormaLancamentoItau",
        .Paginas = "pgFormaLancItau",
        .PaginasInternas = {{cc, "Crédito em Conta Corrente"},
                            {cobranca, "Liquidação de Títulos em Carteira de Cobrança"},
                            {trib, "Tributo"},
                            {ipva, "IPVA"},
                            {pix, "Pix"}},
        .Sufixo = "Itau",
        .PaineisTributo = PaineisCnab240,
        .PainelNome = "pnlFavorecidoItau",
        .PainelDocumento = "pnlDadosFavorecidoItau",
        .PrefixoTributo = "",
        // The tax codes leave the credit page as it is: the posting list hides
        // it before every dispatch.
        .Regras = junta({{{.Codigos = {"01", "02", "03", "05", "06", "07", "10", "41", "43", "60"}, .Pagina = cc,
                           .Nome = E::Mostra, .Documento = E::Mostra},
                          {.Codigos = {"13", "19", "28"}, .Pagina = cobranca, .Nome = E::Mostra, .Documento = E::Mostra,
                           .Esconde = {"pnlPagadorItau"}, .Acoes = {Grade}},
                          {.Codigos = {"30", "31"}, .Pagina = cobranca, .Nome = E::Mostra, .Documento = E::Mostra,
                           .Mostra = {{"pnlPagadorItau"}}, .Acoes = {Grade}}},
                         tributosCnab240(trib, ipva, {cc}),
                         pixCnab240({pix, "cxTipoChave", "memoChave", "memoQRCode", "20", {cobranca, trib, ipva}})}),
        .ParaTodos = todos,
        .Nomes = {{CodigoPagamento, "pnlCodigoPagamento"}},
    };
}

LeiauteBanco bancoReal()
{
    const char *cc = "TabCreditoCCReal", *cobranca = "TabDupBancariaReal", *trib = "TabTributoReal", *ipva = "TabIpvaReal";
    const char *referencia[] = {"lblReferenciaTributo", "dbeReferenciaTributo"};
    // Fixes the page and the hidden payee name, so each call gives just the codes, the panels and
    // the exercise caption.
    const auto tributoReal = [&](Codigos codigos, std::vector<const char *> paineis, const char *exercicio) {
        return tributo(std::move(codigos), trib, E::Esconde, std::move(paineis), exercicio);
    };
    RegraCodigo darf = tributoReal({"16"}, {OutrasEntidades, TipoServico}, "Exercício (\"DDMMAAAA\")");
    // As at bank 33, 16 enables the reference pair and 17 disables it. The remaining tax codes do
    // not touch it.
    darf.Habilita = {referencia[0], referencia[1]};
    RegraCodigo gps = tributoReal({"17"}, {OutrasEntidades, TipoServico}, "Exercício (\"MMAAAA\")");
    gps.Desabilita = {referencia[0], referencia[1]};
    std::vector<RegraGeral> todos;
    // This rule acts on visibility: the instalment panel is hidden for 27 and shown for the other
    // codes. FormaEscolhida writes the instalment number itself for 27.
    excetoNosCodigos(todos, {"pnlParcelaIpvaReal"}, {"27"}, true);
    excetoNosCodigos(todos, {"dbeCodBancoFornReal", "psqBancoReal1"}, {"01"});
    excetoNosCodigos(todos, {"dbCcFornReal", "dbDigCcFornReal"}, {"02", "10"});
    excetoNosCodigos(todos, {"rgTipoServicoDupReal"}, {"30", "31"});
    soNosCodigos(todos, {"ckPagFGTSReal"}, {"11"}, true);
    // Two names in Nomes are exceptions to prefix plus suffix: the exercise panel would otherwise
    // be looked up as pnlDataExercicioReal. For 19 the exercise is null, so that panel is hidden
    // and its caption is not written. The first credit rule hides two panels by full name because
    // it does not adjust the tax panels.
    return {
        .Banco = 356,
        .Aba = "TabReal",
        .AtivaAba = false,
        .Lancamento = "dbFormaLancamentoReal",
        .Paginas = "pgFormaLancReal",
        .PaginasInternas = {{cc, "Crédito em Conta Corrente"},
                            {cobranca, "Liquidação de Títulos em Carteira de Cobrança"},
                            {trib, "Tributo "},
                            {ipva, "Ipva"}},
        .Sufixo = "Real",
        .PaineisTributo = {Fgts, Exercicio, Parcela, ReceitaBruta, OutrasEntidades, InscricaoEstadual, DividaAtiva,
                           TipoServico},
        .PainelNome = "pnlFavorecidoReal",
        .PainelDocumento = "pnlDadosFavorecidoReal",
        .PrefixoTributo = "",
        .Regras =
            {
                {.Codigos = {"01", "02", "03", "10"}, .Pagina = cc, .Nome = E::Mostra, .Documento = E::Mostra,
                 .Esconde = {"pnlDataExercicio", "pnlFGTSReal"}},
                {.Codigos = {"20", "41", "43"}, .Pagina = cc, .Nome = E::Mostra, .Documento = E::Mostra},
                {.Codigos = {"30", "31"}, .Pagina = cobranca, .Nome = E::Mostra, .Documento = E::Mostra, .Acoes = {Grade}},
                {.Codigos = {"11"},
                 .Pagina = cobranca,
                 .Nome = E::Mostra,
                 .Documento = E::Esconde,
                 .AjustaTributos = true,
                 .Mostra = {{trib, ComFgts}, {"pnlFGTSReal", ComFgts}},
                 .Escritas = {{"FINALIDADE_DOC", "98", SemFgts}},
                 .Acoes = {Grade}},
                darf,
                gps,
                tributoReal({"18"}, {ReceitaBruta, OutrasEntidades, TipoServico}, "Exercício (\"DDMMAAAA\")"),
                tributoReal({"19"}, {TipoServico}, nullptr),
                tributoReal({"22", "23", "24"}, {Parcela, InscricaoEstadual, DividaAtiva, TipoServico},
                            "Exercício (\"MMAAAA\")"),
                {.Codigos = {"25", "26", "27"}, .Pagina = ipva, .Nome = E::Esconde, .Documento = E::Esconde},
            },
        .ParaTodos = todos,
        .Nomes = {{Exercicio, "pnlDataExercicio"}, {"lblExercicio", "lblExercicio"}},
    };
}

LeiauteBanco unibanco()
{
    const char *cc = "TabCreditoCCUnb", *cobranca = "TabDupBancariaUnb", *trib = "TabTributoUnb";
    // The last two flags choose whether the document-type panel is shown and whether the reference
    // pair is enabled or disabled. Code 05 takes neither, 06 enables the reference, and 07 takes
    // both.
    const auto tributoUnb = [&](const char *codigo, const char *exercicio, bool tipoDocumento, bool referencia) {
        // The revenue panel shows for DARF Simples only (also a rule of every code, below).
        std::vector<const char *> paineis{OutrasEntidades, TipoServico};
        if (tipoDocumento)
            paineis.push_back(TipoDocumentoTrib);
        // The comparison is by text; comparing the pointers would compare addresses. Without this
        // entry the rule would hide the panel, and the general rule for 05 would then show it
        // again.
        if (qstrcmp(codigo, "05") == 0)
            paineis.push_back(ReceitaBruta);
        // The reference controls go to one of the two lists in each rule, so changing among 05, 06
        // and 07 resets them each time.
        RegraCodigo r = tributo({codigo}, trib, E::Mostra, std::move(paineis), exercicio);
        (referencia ? r.Habilita : r.Desabilita) = {"lblReferenciaTributoUnb", "dbeReferenciaTributoUnb"};
        return r;
    };
    std::vector<RegraGeral> todos;
    // General rules run after the rule of the code, so this one has the last word on the revenue
    // panel and also hides it for codes that have no rule.
    soNosCodigos(todos, {"pnlReceitaTributoUnb"}, {"05"}, true);
    soNosCodigos(todos, {"psqCodPagGPSUnb"}, {"07"}, true);
    soNosCodigos(todos, {"rgCamaraCompensacaoUnb/2"}, {"01"});
    soNosCodigos(todos, {"rgTipoServicoUnb/0", "rgTipoServicoUnb/1", "rgTipoServicoUnb/2", "rgTipoServicoUnb/3"},
                 {"01", "02"});
    soNosCodigos(todos, {"rgTipoServicoUnb/4", "rgTipoServicoUnb/5"}, {"04", ""});
    return {
        .Banco = 409,
        .Aba = "TabUnibanco",
        .AtivaAba = false,
        .Lancamento = "dbFormaLancamentoUnb",
        .Paginas = "pgFormaLancUnb",
        .PaginasInternas = {{cc, "Crédito em Conta Corrente"},
                            {cobranca, "Liquidação de Títulos em Carteira de Cobrança"},
                            {trib, "Tributo"}},
        .Sufixo = "Unb",
        .PaineisTributo = {Fgts, Exercicio, Parcela, ReceitaBruta, OutrasEntidades, InscricaoEstadual, DividaAtiva,
                           TipoServico, TipoDocumentoTrib},
        .PainelNome = "pnlFavorecidoUnb",
        .PainelDocumento = "pnlDadosFavorecidoUnb",
        .PrefixoTributo = "",
        .Regras =
            {
                {.Codigos = {"01", "02", "03", "04"}, .Pagina = cc, .Nome = E::Mostra, .Documento = E::Mostra},
                {.Codigos = {"30", "31"}, .Pagina = cobranca, .Nome = E::Mostra, .Documento = E::Mostra, .Acoes = {Grade}},
                tributoUnb("05", "Exercício (AAAAMMDD)", false, false),
                tributoUnb("06", "Exercício (AAAAMMDD)", false, true),
                tributoUnb("07", "Exercício (AAAAMM)", true, true),
            },
        .ParaTodos = todos,
    };
}

// Banrisul, Safra, Sofisa and Sicoob: their pages only (their rules are
// AjustaLeiautePorTexto's).
LeiauteBanco paginasDoBanco(int Banco, const char *Aba, const char *Lancamento, const char *Paginas,
                            std::vector<PaginaInterna> Internas, const char *Sufixo)
{
    // With no rules, no general rules and AtivaAba false, aplicaLeiaute changes nothing for these
    // banks. The entry still lets LeiauteDoBanco find their page names. The panel names may be
    // null because exibe is called only from a rule.
    return {.Banco = Banco, .Aba = Aba, .AtivaAba = false, .Lancamento = Lancamento, .Paginas = Paginas,
            .PaginasInternas = std::move(Internas), .Sufixo = Sufixo, .PaineisTributo = {}, .PainelNome = nullptr,
            .PainelDocumento = nullptr, .PrefixoTributo = ""};
}

LeiauteBanco citibank()
{
    const char *cc = "TabCreditoCCCtb", *cobranca = "TabDupBancariaCtb";
    std::vector<RegraGeral> todos;
    // The branch panel belongs to 073 alone. FormaEscolhida clears CODIGO_FILIAL for the other
    // codes, so a hidden branch does not stay on the row.
    soNosCodigos(todos, {"pnlFilialCCCtb"}, {"073"}, true);
    return {
        .Banco = 745,
        .Aba = "TabCitibank",
        .AtivaAba = false,
        .Lancamento = "dbFormaLancamentoCtb",
        .Paginas = "pgFormaLancCtb",
        .PaginasInternas = {{cc, "Crédito em Conta Corrente"}, {cobranca, "Liquidação de Títulos em Carteira de Cobrança"}},
        .Sufixo = "Ctb",
        .PaineisTributo = {},
        .PainelNome = "pnlFavorecidoCtb",
        .PainelDocumento = "pnlDadosFavorecidoCtb",
        .PrefixoTributo = "",
        .Regras =
            {
                // The branch is described again while the credit page shows.
                {.Codigos = {"071", "072", "073", "083"}, .Pagina = cc, .Nome = E::Mostra, .Documento = E::Mostra,
                 .Acoes = {AcaoLeiaute::SaidaFilialCitiBank}},
                {.Codigos = {"081"}, .Pagina = cobranca, .Nome = E::Mostra, .Documento = E::Mostra, .Acoes = {Grade}},
            },
        .ParaTodos = todos,
    };
}

PaginaDeCombo bradescoArquivo()
{
    const char *valor = "DBEdit1";
    const std::vector<const char *> tipoDocumento{"AdrockRadioGroup5", "Label45"}, horaCc{"AdrockDBDateTimeEdit1", "Label3"},
        horaDoc{"AdrockDBDateTimeEdit4", "Label2"}, tiposDoc{"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockRadioGroup4"};
    // Builds the three transfer forms, 03, 07 and 08, which share a page, the enabled option
    // groups and one action. The flags decide whether the value can be edited and whether the time
    // controls show; both outcomes are spelled out, so a change of code undoes the previous one.
    const auto doc = [&](const char *codigo, const char *legenda, bool valorEditavel, bool hora) {
        RegraCodigo r{.Codigos = {codigo}, .Pagina = "TabSheet_doc", .Habilita = tiposDoc,
                      .Acoes = {AcaoLeiaute::CliqueTipoDoc}, .LegendaFixa = legenda};
        (valorEditavel ? r.Editaveis : r.Travados).push_back(valor);
        for (const char *c : horaDoc)
            hora ? r.Mostra.push_back({c}) : r.Esconde.push_back(c);
        return r;
    };
    // Code 07 is the one transfer form with the value locked. Its extra write fills CAMPO_LIVRE
    // with C on a row being inserted.
    RegraCodigo tedCip = doc("07", "TED CIP", false, true);
    tedCip.Escritas = {{"CAMPO_LIVRE", "C", {}, true}};
    // PaginasNaExibicao 4 limits the pages switched while a row is merely shown to the first four,
    // so TabDDA is left alone then. The rule for 30 is skipped altogether in that case. For 31,
    // the bank exit runs when the user chooses the form and the supplier's bank is above zero.
    return {
        .Banco = 237,
        .Aba = "TabBradesco",
        .Lancamento = "DBComboBox1",
        .Paginas = "PageControl2",
        .PaginasInternas = {{"TabSheet_cc", "Crédito em Conta Corrente"},
                            {"TabSheet_doc", "DOC - Documento de Ordem de Crédito"},
                            {"TabSheet_terceiro", "Título de Terceiro"},
                            {"TabSheet_ChequeOp", "Cheque OP"},
                            {"TabDDA", "Rastreamento de Títulos (DDA)"}},
        .PaginasNaExibicao = 4,
        .Regras =
            {
                {.Codigos = {"01"},
                 .Pagina = "TabSheet_cc",
                 .Mostra = {{tipoDocumento[0]}, {tipoDocumento[1]}},
                 .Esconde = horaCc,
                 .Escritas = {{"INSTRUCAO", ""}, {"TIPO_DOCUMENTO", "05", {}, true, false, true}},
                 .LegendaFixa = "Crédito em Conta Corrente",
                 .Editaveis = {valor}},
                {.Codigos = {"02"}, .Pagina = "TabSheet_ChequeOp", .Travados = {valor}},
                doc("03", "DOC - Documento de Ordem de Crédito", true, false),
                {.Codigos = {"05"},
                 .Pagina = "TabSheet_cc",
                 .Mostra = {{horaCc[0]}, {horaCc[1]}},
                 .Esconde = tipoDocumento,
                 .LegendaFixa = "Crédito em Conta Corrente Real Time",
                 .Editaveis = {valor}},
                tedCip,
                doc("08", "TED STR", true, true),
                {.Codigos = {"31"},
                 .Pagina = "TabSheet_terceiro",
                 .Acoes = {AcaoLeiaute::SaidaBancoCobranca},
                 .LegendaFixa = "Título de Terceiro",
                 .Travados = {valor},
                 .QuandoAcoes = {"CODIGO_BANCO_FORNECEDOR"},
                 .AcoesEm = Momento::Escolha},
                {.Codigos = {"30"},
                 .Pagina = "TabDDA",
                 .Mostra = {{"Panel14", {"CODIGO_BANCO_FORNECEDOR"}, {"CODIGO_BANCO_FORNECEDOR", "237", true}}},
                 .LegendaFixa = "Rastreamento de Titulos (DDA)",
                 .NaExibicao = false},
            },
    };
}

PaginaDeCombo hsbc()
{
    const char *servico = "AdrockDBRadioGroup12", *valor = "DBEdit3";
    const std::vector<const char *> agencia{"DBEdit7", "DBEdit9"}, conta{"DBEdit8", "DBEdit10"},
        inss{"Label17", "DBEdit11", "DBText4", "SpeedButton9"};
    // The last field makes this a default: 399 goes in when the column is blank, and a bank
    // already on the row is kept.
    const Escrita banco399{"CODIGO_BANCO_FORNECEDOR", "399", {}, false, true};
    // Joins lists of control names, so that the agency and account pairs can be given as editable
    // for one form and locked for another.
    const auto une = [](std::initializer_list<std::vector<const char *>> listas) {
        std::vector<const char *> r;
        for (const auto &l : listas)
            r.insert(r.end(), l.begin(), l.end());
        return r;
    };
    // The credit forms: the social-security parameter cleared and its fields
    // hidden, the payee bank 399 when empty and its exit.
    const auto credito = [&](const char *codigo, const char *legenda, std::vector<const char *> editaveis,
                             std::vector<const char *> travados, bool banco) {
        RegraCodigo r{.Codigos = {codigo}, .Pagina = "TabSheet1", .Esconde = inss,
                      .Escritas = {{"CODIGO_PARAMETRO_PAG_INSS", ""}, {"ID_PARAMETRO_PAGAMENTO_INSS", ""}},
                      .LegendaFixa = legenda, .Editaveis = std::move(editaveis), .Travados = std::move(travados),
                      .AcoesEm = Momento::Escolha};
        // Code 03 passes false here: it gets no default bank and no exit action, because a
        // transfer of that kind may go to another bank.
        if (banco) {
            r.Escritas.push_back(banco399);
            r.Acoes = {AcaoLeiaute::SaidaBancoCredito};
        }
        return r;
    };
    RegraCodigo corrente = credito("01", "Crédito em Conta Corrente", une({{servico, valor}, agencia, conta}), {}, true);
    // The account type 1 is written for new rows, while 05 below writes 2 whenever the row can be
    // edited. Reopening an edited row of form 01 therefore keeps its account type.
    corrente.Escritas.insert(corrente.Escritas.begin(), {"TIPO_CONTA", "1", {}, true});
    RegraCodigo poupanca = credito("05", "Crédito em Conta Poupança", une({{servico, valor}, conta}), agencia, true);
    poupanca.Escritas.insert(poupanca.Escritas.begin(), {"TIPO_CONTA", "2"});
    // The counterpart of the credit forms: the four social-security controls they hide are shown,
    // and service, agency and account are locked. The payee bank still defaults to 399 when blank.
    RegraCodigo tributos{.Codigos = {"34"},
                         .Pagina = "TabSheet1",
                         .Mostra = {{inss[0]}, {inss[1]}, {inss[2]}, {inss[3]}},
                         .Escritas = {{"FINALIDADE_DOC", "95"}, banco399},
                         .Acoes = {AcaoLeiaute::SaidaBancoCredito},
                         .LegendaFixa = "Arrecadação de Tributos Federeais",
                         .Travados = une({{servico}, agencia, conta}),
                         .AcoesEm = Momento::Escolha};
    const std::vector<Escrita> cobranca{{"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "1"}};
    // The action waits for a supplier bank above zero. aplicaRegra makes the writes before it
    // tests that condition, so while the row is edited a blank bank has already become 399 by
    // then.
    RegraCodigo proprio{.Codigos = {"30"},
                        .Pagina = "TabSheet2",
                        .Escritas = cobranca,
                        .Acoes = {AcaoLeiaute::SaidaBancoCobranca},
                        .LegendaFixa = "Liquidação de Títulos em Carteira de Cobrança no HSBC",
                        .QuandoAcoes = {"CODIGO_BANCO_FORNECEDOR"}};
    proprio.Escritas.push_back(banco399);
    // The action runs when the row is shown and not when the form is chosen. LegendaNaExibicao
    // likewise replaces the fixed caption on display alone.
    RegraCodigo outros{.Codigos = {"31"},
                       .Pagina = "TabSheet2",
                       .Escritas = cobranca,
                       .Acoes = {AcaoLeiaute::SaidaBancoCobranca},
                       .LegendaFixa = "Liquidação de Títulos em Carteira de Cobrança em outros Bancos",
                       .LegendaNaExibicao = "Liquidação de Títulos em Carteira em outros Bancos",
                       .QuandoAcoes = {"CODIGO_BANCO_FORNECEDOR"},
                       .AcoesEm = Momento::Exibicao};
    // The bank is replaced only if it is exactly 399, so another bank on the row survives the
    // choice. Placed first, the write comes before the others and before the action's condition is
    // read.
    outros.Escritas.insert(outros.Escritas.begin(), {"CODIGO_BANCO_FORNECEDOR", "", {"CODIGO_BANCO_FORNECEDOR", "399"}});
    // Both inner pages are switched on display as well as on choice, since PaginasNaExibicao
    // equals their number. The two codes 30 and 31 share TabSheet2, so each gives it a caption of
    // its own.
    return {
        .Banco = 399,
        .Aba = "TabHSBC",
        .Lancamento = "DBComboBox2",
        .Paginas = "PageControl3",
        .PaginasInternas = {{"TabSheet1", "Crédito em Conta Corrente"},
                            {"TabSheet2", "Liquidação de Títulos em Carteira de Cobrança no HSBC"}},
        .PaginasNaExibicao = 2,
        .Regras =
            {
                corrente,
                credito("02", "Crédito Administrativo", une({{servico}, agencia}), conta, true),
                credito("03", "DOC - Documento de Ordem de Crédito", une({{servico, valor}, agencia, conta}), {}, false),
                poupanca,
                credito("07", "Emissão de Cheque Salário", {servico}, une({agencia, conta}), true),
                tributos,
                proprio,
                outros,
            },
    };
}

// Exact, case-sensitive comparison of text: a code read as 1 does not match 01. An empty list
// matches nothing.
bool contem(const std::vector<const char *> &lista, const QString &valor)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char *c) { return valor == QLatin1String(c); });
}


// Mantem makes no call at all, which differs from hiding: the panel keeps the state another rule
// or the form gave it. It also keeps a null control name from being used.
void exibe(AlvoLeiaute &A, Exibicao e, const char *controle)
{
    if (e != Exibicao::Mantem)
        A.Mostra(S(controle), e == Exibicao::Mostra);
}

// Writes only while the row is being edited: a row shown for consulting
// keeps what it has.
void escreve(AlvoLeiaute &A, const char *coluna, const QString &valor)
{
    // An equal value is not written again, so applying a rule twice does not touch a column that
    // already has its value. The comparison is textual: 1 and 01 count as different.
    if (A.Editando() && A.Valor(S(coluna)) != valor)
        A.Escreve(S(coluna), valor);
}

// A column holding nothing but blanks counts as empty.
bool vazio(const AlvoLeiaute &A, const char *coluna) { return A.Valor(S(coluna)).trimmed().isEmpty(); }

// Later steps override earlier ones: page, payee panels, tax panels, explicit shows, explicit
// hides, then enabling, captions, editing, writes and actions. A control listed in both Mostra and
// Esconde ends up hidden. The flag is true when a row is being shown and false when a form was
// chosen; inside this function its name hides the type Exibicao.
void aplicaRegra(AlvoLeiaute &A, const LeiauteBanco &B, const RegraCodigo &R, bool Exibicao = false)
{
    if (R.Pagina) {
        // All inner pages but the rule's own are hidden, except those the rule keeps. Afterwards
        // the page is activated, by which time it has been made visible.
        for (const PaginaInterna &p : B.PaginasInternas)
            if (std::none_of(R.PaginasMantidas.begin(), R.PaginasMantidas.end(), [&](const char *m) { return qstrcmp(m, p.Nome) == 0; }))
                A.Mostra(S(p.Nome), qstrcmp(p.Nome, R.Pagina) == 0);
        A.Ativa(S(R.Pagina));
        if (R.Legenda != LegendaDaPagina::Nenhuma) {
            // The text shown in the form's combo is preferred; if it is empty, the description
            // stored on the row is used for the caption instead.
            QString texto = A.TextoExibido(S(B.Lancamento));
            if (texto.isEmpty())
                texto = A.Valor(QStringLiteral("DESCRICAO_MODALIDADE"));
            A.Legenda(S(R.Pagina), R.Legenda == LegendaDaPagina::PrefixoMaisTexto ? S(B.PrefixoTributo) + texto : texto);
        }
        // Coming second, a fixed caption replaces one taken from the combo. The display variant is
        // used when the rule has one and the row is being shown; otherwise both situations share
        // LegendaFixa.
        if (R.LegendaFixa)
            A.Legenda(S(R.Pagina), S(Exibicao && R.LegendaNaExibicao ? R.LegendaNaExibicao : R.LegendaFixa));
    }
    exibe(A, R.Nome, B.PainelNome);
    exibe(A, R.Documento, B.PainelDocumento);
    // Each panel of the layout is switched, not just the ones to show, so panels left over from
    // the previous code disappear. The rule is searched by prefix, while the control is addressed
    // by its complete name.
    if (R.AjustaTributos)
        for (const char *p : B.PaineisTributo)
            A.Mostra(NomeNoLeiaute(B, p), contem(R.Tributos, S(p)));
    // If either condition fails the control is hidden, not left as it was. A condition with no
    // column holds, which is how an unconditional entry works.
    for (const Exibe &m : R.Mostra)
        A.Mostra(S(m.Controle), m.Quando.Vale(A) && m.E.Vale(A));
    for (const char *c : R.Esconde)
        A.Mostra(S(c), false);
    for (const char *c : R.Habilita)
        A.Habilita(S(c), true);
    for (const char *c : R.Desabilita)
        A.Habilita(S(c), false);
    if (R.Exercicio)
        A.Legenda(NomeNoLeiaute(B, "lblExercicio"), S(R.Exercicio));
    for (const char *c : R.Editaveis)
        A.Edita(S(c), true);
    for (const char *c : R.Travados)
        A.Edita(S(c), false);
    // All the filters must pass: allowed on display, its own condition, a row being inserted if
    // SoNovo, a blank column if SoVazio. Entries are tested one at a time, so a condition sees
    // what earlier entries wrote.
    for (const Escrita &e : R.Escritas)
        if ((!Exibicao || e.NaExibicao) && e.Quando.Vale(A) && (!e.SoNovo || A.Inserindo()) &&
            (!e.SoVazio || vazio(A, e.Coluna)))
            escreve(A, e.Coluna, S(e.Valor));
    // Sempre passes in both situations. Otherwise the two sides must agree: Exibicao with a row
    // being shown gives true == true, and Escolha with a form just chosen gives false == false;
    // the mixed cases fail.
    const bool momento = R.AcoesEm == Momento::Sempre || (R.AcoesEm == Momento::Exibicao) == Exibicao;
    if (momento && R.QuandoAcoes.Vale(A))
        for (AcaoLeiaute a : R.Acoes)
            A.Executa(a);
    // The panel is shown and not hidden here. AjustaLeiaute hides it at the start, so without that
    // step it would stay after a change to a code that has no observation.
    if (R.Observacao)
        A.Mostra(QStringLiteral("pnlObservacao"), true);
}

// Applies at most one code rule and then the general rules, which therefore win where both set the
// same property of a control. A code with no rule still goes through the general ones.
void aplicaLeiaute(AlvoLeiaute &A, const LeiauteBanco &B)
{
    if (B.AtivaAba)
        A.Ativa(S(B.Aba));
    const QString codigo = A.Valor(QStringLiteral("MODALIDADE_PAGAMENTO"));
    for (const RegraCodigo &r : B.Regras)
        if (contem(r.Codigos, codigo)) {
            aplicaRegra(A, B, r);
            break;
        }
    // Text that is empty or not a number converts to 0, so a payable with nothing in that column
    // counts as having no favoured party.
    const bool semFavorecido = A.DoTitulo(QStringLiteral("CODIGO_FAVORECIDO")).toDouble() == 0;
    for (const RegraGeral &g : B.ParaTodos) {
        const bool listado = contem(g.Codigos, codigo);
        // Example: code 10 in an exception list gives listado true and switches the control off;
        // the same code in a list for those codes alone switches it on. SemFavorecido can only
        // turn a control off, whatever the list says.
        const bool liga = (g.SoNosCodigos ? listado : !listado) && (!g.SemFavorecido || semFavorecido);
        if (g.Visibilidade)
            A.Mostra(S(g.Controle), liga);
        else
            A.Habilita(S(g.Controle), liga);
    }
}

// Reads the number as a double and cuts it to an integer, so 237.00 gives 237. Text that is not a
// number gives 0, which none of the bank tables here uses, so such a row finds no layout.
int bancoDaLinha(const AlvoLeiaute &A)
{
    bool ok = false;
    const int banco = A.Valor(QStringLiteral("CODIGO_BANCO_MODALIDADE")).trimmed().toDouble(&ok);
    return ok ? banco : 0;
}

bool algumVisivel(const AlvoLeiaute &A, std::initializer_list<const char *> controles)
{
    return std::any_of(controles.begin(), controles.end(), [&](const char *c) { return A.Visivel(S(c)); });
}

} // namespace

bool Condicao::Vale(const AlvoLeiaute &A) const
{
    // With no column named the condition holds, whatever Nao says.
    if (!Coluna)
        return true;
    const QString v = A.Valor(S(Coluna));
    // With a value the text must match exactly; without one the column must hold a number above
    // zero, and text that is not a number counts as 0. Nao then inverts the result, so the value
    // 237 with Nao holds for 341 and for an empty column.
    return (Valor ? v == QLatin1String(Valor) : v.trimmed().toDouble() > 0) != Nao;
}

QString NomeNoLeiaute(const LeiauteBanco &B, const char *Prefixo)
{
    // Exceptions are looked up first. Without one, pnlParcelaTributo in the layout with suffix BB
    // becomes pnlParcelaTributoBB.
    for (const auto &[prefixo, nome] : B.Nomes)
        if (qstrcmp(prefixo, Prefixo) == 0)
            return S(nome);
    return S(Prefixo) + S(B.Sufixo);
}

const std::vector<LeiauteBanco> &LeiautesBancos()
{
    // Built on the first call and kept until the program ends, so pointers into the list stay
    // valid. Some builders copy PaineisCnab240, a global vector, so the first call must not come
    // from the initialisation of a global in another source file.
    static const std::vector<LeiauteBanco> l{bancoDoBrasil(), santander(), bradescoArquivoDespacho(), bradescoCnab240(),
                                             itau(), bancoReal(), unibanco(), citibank(),
                                             paginasDoBanco(41, "tabBanrisul", "cmbBanrisulModalidade",
                                                            "pgcBanrisulTipoDocumentos",
                                                            {{"tabBanrisulContaCorrente", "Crédito em Conta Corrente"},
                                                             {"tabBanrisulTT", "Liquidação de Títulos em Carteira de Cobrança"},
                                                             {"tabBanrisulContasTributosComCodigoBarras",
                                                              "Contas e Tributos com Código de Barras"},
                                                             {"tabBanrisulTributo", "Tributo"}},
                                                            "Banrisul"),
                                             paginasDoBanco(422, "tabSafra", "cmbSafraModalidade", "pgcSafraTipoDocumentos",
                                                            {{"tabSafraContaCorrente", "DOC / TED / Crédito em Conta"},
                                                             {"tabSafraTitulo", "Liquidação de cobrança"}},
                                                            "Safra"),
                                             paginasDoBanco(637, "tabSofisa", "cmbSofisaModalidade", "pgcSofisaTipoDocumentos",
                                                            {{"tabSofisaContaCorrente", "Crédito em Conta Corrente"},
                                                             {"tabSofisaTT", "Liquidação de Títulos em Carteira de Cobrança"},
                                                             {"tabSofisaContasTributosComCodigoBarras",
                                                              "Contas e Tributos com Código de Barras"},
                                                             {"tabSofisaTributo", "Tributo"},
                                                             {"tabSofisaPIX", "PIX"}},
                                                            "Sofisa"),
                                             paginasDoBanco(756, "TbSSicoob", "DBLkC_ModalidadeSicoob", "PgCSicoob",
                                                            {{"TbSCreditoCCSicoob", "Crédito em Conta Corrente"},
                                                             {"TbSDupBancariaSicoob", "Liquidação de Títulos em Carteira de Cobrança"},
                                                             {"TbSContasTributosComCodigoBarrasSicoob",
                                                              "Contas e Tributos com Código de Barras"},
                                                             {"TbSTributoSicoob", "Tributo "}},
                                                            "Sicoob")};
    return l;
}

const LeiauteBanco *LeiauteDoBanco(int Banco, bool Cnab240)
{
    using K = LeiauteBanco::Leiaute;
    // Exige decides between the two entries of bank 237: with Cnab240 false the file-transfer one
    // matches, since false == false, and with true the other. Qualquer accepts both. Bank 399 has
    // no entry, and callers must expect a null pointer.
    for (const LeiauteBanco &b : LeiautesBancos())
        if (b.Banco == Banco && (b.Exige == K::Qualquer || (b.Exige == K::Cnab240) == Cnab240))
            return &b;
    return nullptr;
}

// Tells which controls prove that the payee's name and document are on screen. Where a bank has no
// separate panels, the same control, or its whole tab, stands for both. No value means that
// PadroesFavorecido clears nothing for that bank.
std::optional<PaineisFavorecido> PaineisDoBanco(int Banco, bool Cnab240)
{
    switch (Banco) {
    case 341: return PaineisFavorecido{"pnlFavorecidoItau", "pnlDadosFavorecidoItau"};
    case 237:
        return Cnab240 ? PaineisFavorecido{"pnlFavorecidoBradesco", "pnlDadosFavorecidoBradesco"}
                       : PaineisFavorecido{"TabBradesco", "TabBradesco"};
    case 1: return PaineisFavorecido{"pnlFavorecidoBB", "pnlDadosFavorecidoBB"};
    case 33: return PaineisFavorecido{"pnlFavorecidoSantander", "pnlDadosFavorecidoSantander"};
    case 41: return PaineisFavorecido{"PnlBanrisulFavorecido", "PnlBanrisulFavorecido"};
    case 422: return PaineisFavorecido{"PnlSafraFavorecido", "PnlSafraFavorecido"};
    case 356: return PaineisFavorecido{"pnlFavorecidoReal", "pnlDadosFavorecidoReal"};
    case 409: return PaineisFavorecido{"pnlFavorecidoUnb", "pnlDadosFavorecidoUnb"};
    case 745: return PaineisFavorecido{"pnlFavorecidoCtb", "pnlDadosFavorecidoCtb"};
    case 399: return PaineisFavorecido{"TabHSBC", "TabHSBC"};
    case 637: return PaineisFavorecido{"pnlSofisaFavorecido", "pnlSofisaFavorecido"};
    case 756: return PaineisFavorecido{"PnlFavorecidoCPF_CNPJSicoob", "PnlFavorecidoCPF_CNPJSicoob"};
    default: return std::nullopt;
    }
}

// Has to run after the layout is applied, because what it fills and clears depends on which panels
// are visible. The order is defaults from the supplier, then the payable's favoured party over
// them, then removal of what is not shown.
void PadroesFavorecido(AlvoLeiaute &A)
{
    if (!A.Editando())
        return;
    const bool novo = A.Inserindo();
    const auto titulo = [&](const char *c) { return A.DoTitulo(S(c)); };
    // The supplier's name is a default: the row must be new, the name blank and one of these
    // panels visible. The panel of bank 341 is not in the list, so it alone does not trigger the
    // copy.
    if (novo && vazio(A, "RAZAO_SOCIAL_FAVORECIDO") &&
        algumVisivel(A, {"pnlFavorecidoBradesco", "pnlFavorecidoBB", "pnlFavorecidoReal", "pnlFavorecidoSantander",
                         "pnlFavorecidoUnb", "pnlFavorecidoCtb", "PnlFavorecidoSicoob", "TabBradesco",
                         "TabBradescoCNAB240", "TabHSBC"}))
        escreve(A, "RAZAO_SOCIAL_FAVORECIDO", titulo("RAZAO_SOCIAL_FORNECEDOR"));
    const bool itau = A.Visivel(QStringLiteral("pnlFavorecidoItau"));
    // This part is not limited to new rows: the drawer and payer columns are filled whenever they
    // are blank on a row being edited.
    if (itau) {
        if (vazio(A, "RAZAO_SOCIAL_SACADOR"))
            escreve(A, "RAZAO_SOCIAL_SACADOR", A.Valor(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")));
        // A blank payer name decides for all three columns, which are taken together from the
        // payable's company so that name, person type and number belong to one company. Without a
        // company they stay as they are.
        if (vazio(A, "RAZAO_SOCIAL_PAGADOR"))
            if (const std::optional<EmpresaPagadora> e = A.EmpresaDoTitulo()) {
                escreve(A, "RAZAO_SOCIAL_PAGADOR", e->RazaoSocial);
                escreve(A, "TIPO_PESSOA_PAGADOR", e->TipoPessoa);
                escreve(A, "CNPJ_CPF_PAGADOR", e->Cgc);
            }
    }
    // The document number decides for both columns, so that the person type and the number written
    // come from the same supplier.
    if (novo && vazio(A, "CNPJ_CPF_FAVORECIDO") &&
        algumVisivel(A, {"TabHSBC", "TabBradesco", "pnlDadosFavorecidoBB", "pnlDadosFavorecidoReal", "pnlDadosFavorecidoUnb",
                         "pnlDadosFavorecidoCtb", "pnlFavorecidoSantander", "pnlFavorecidoBradesco", "PnlFavorecidoSicoob"})) {
        escreve(A, "TIPO_PESSOA_FAVORECIDO", titulo("TIPO_PESSOA_FORNECEDOR"));
        escreve(A, "CNPJ_CPF_FAVORECIDO", titulo("CGC_FORNECEDOR"));
    }
    // Placed after the supplier defaults, so the drawer gets the payee's person type and number as
    // they stand at this point.
    if (itau && vazio(A, "CNPJ_CPF_SACADOR")) {
        escreve(A, "TIPO_PESSOA_SACADOR", A.Valor(QStringLiteral("TIPO_PESSOA_FAVORECIDO")));
        escreve(A, "CNPJ_CPF_SACADOR", A.Valor(QStringLiteral("CNPJ_CPF_FAVORECIDO")));
    }
    // The payable's own favoured party goes over the supplier.
    if (novo && titulo("CODIGO_FAVORECIDO").toDouble() != 0) {
        // These columns are overwritten even if already filled, unlike the defaults above, and a
        // blank on the payable replaces a value on the row. Name, document, bank and account thus
        // all describe the same party.
        const struct {
            const char *linha, *titulo;
        } favorecido[] = {{"TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO_CCE"},
                          {"CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO"},
                          {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE"},
                          {"CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE"},
                          {"CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE"},
                          {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE"},
                          {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE"},
                          {"RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO"}};
        for (const auto &f : favorecido)
            escreve(A, f.linha, titulo(f.titulo));
    }
    // From here on values are removed, so an existing row is left alone: hiding a panel must not
    // erase what was stored earlier.
    if (!novo)
        return;
    // What the bank's page does not show is not kept.
    const std::optional<PaineisFavorecido> p = PaineisDoBanco(bancoDaLinha(A), A.Cnab240());
    if (!p)
        return;
    // Being last, this also removes a name that the steps above have just filled in if the bank's
    // own panel is not visible.
    if (!vazio(A, "RAZAO_SOCIAL_FAVORECIDO") && !A.Visivel(S(p->Nome)))
        escreve(A, "RAZAO_SOCIAL_FAVORECIDO", QString());
    // Person type and number are cleared together, since a type without its number would describe
    // nobody.
    if (!vazio(A, "CNPJ_CPF_FAVORECIDO") && !A.Visivel(S(p->Documento))) {
        escreve(A, "TIPO_PESSOA_FAVORECIDO", QString());
        escreve(A, "CNPJ_CPF_FAVORECIDO", QString());
    }
}

// The page is built on first use and the same object is returned afterwards, so the reference
// stays valid. PaginaHsbc works the same way.
const PaginaDeCombo &PaginaBradescoArquivo()
{
    static const PaginaDeCombo p = bradescoArquivo();
    return p;
}

const PaginaDeCombo &PaginaHsbc()
{
    static const PaginaDeCombo p = hsbc();
    return p;
}

// Escolha is true when the user has just picked the form and false when a row is being shown. The
// first rule holding the row's code is applied; with no such rule nothing changes.
void AplicaEntrada(AlvoLeiaute &A, const PaginaDeCombo &P, bool Escolha)
{
    const QString codigo = A.Valor(QStringLiteral("MODALIDADE_PAGAMENTO"));
    for (const RegraCodigo &r : P.Regras) {
        if (!contem(r.Codigos, codigo))
            continue;
        // Returns instead of going on to the next rule: the code has been found, and its rule asks
        // for nothing to happen on display.
        if (!Escolha && !r.NaExibicao)
            return;
        // Wraps the combo page as a layout so that aplicaRegra can serve both kinds. The panel
        // names are null, so rules of a PaginaDeCombo must leave Nome, Documento and the tax
        // panels unset, as the two pages here do.
        LeiauteBanco b{.Banco = P.Banco, .Aba = P.Aba, .AtivaAba = false, .Lancamento = P.Lancamento,
                       .Paginas = P.Paginas, .PaginasInternas = P.PaginasInternas, .Sufixo = "",
                       .PaineisTributo = {}, .PainelNome = nullptr, .PainelDocumento = nullptr, .PrefixoTributo = ""};
        // Cuts the list so that later pages are not switched on display: bank 237 goes from five
        // pages to four. The min keeps resize from adding empty entries if the limit is above the
        // number of pages.
        if (!Escolha)
            b.PaginasInternas.resize(std::min(P.PaginasNaExibicao, b.PaginasInternas.size()));
        aplicaRegra(A, b, r, !Escolha);
        return;
    }
}

void AjustaLeiaute(AlvoLeiaute &A)
{
    // Both controls start hidden because the rules that need them only show them. Without this
    // reset they could stay visible after a change to a bank or code that does not mention them.
    A.Mostra(QStringLiteral("TabPix"), false);
    A.Mostra(QStringLiteral("pnlObservacao"), false);
    if (const LeiauteBanco *b = LeiauteDoBanco(bancoDaLinha(A), A.Cnab240()))
        aplicaLeiaute(A, *b);
    AjustaLeiautePorTexto(A, bancoDaLinha(A));
    // Last, because the defaults ask which panels are visible, and both calls above may change
    // that.
    PadroesFavorecido(A);
}

// Makes the writes that follow a choice of form at bank 1. The bank is read from the row, so a
// call for a row of another bank does nothing, and neither does one for a row that is not being
// edited.
void DefineModalidadeBancoBrasil(AlvoLeiaute &A, const QString &Codigo)
{
    if (bancoDaLinha(A) != 1 || !A.Editando())
        return;
    escreve(A, "CODIGO_PARAMETRO_PAG_INSS", QString());
    escreve(A, "ID_PARAMETRO_PAGAMENTO_INSS", QString());
    const bool novo = A.Inserindo();
    // General defaults for a new row. They come before the branches below, so that a form can
    // replace them: 04 turns the purpose 20 into 30.
    if (novo) {
        escreve(A, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("F"));
        escreve(A, "FINALIDADE_DOC", QStringLiteral("20"));
    }
    // With no code chosen the row keeps its form, but the social-security parameter has been
    // cleared and a new row has its defaults by now.
    if (Codigo.isEmpty())
        return;
    escreve(A, "MODALIDADE_PAGAMENTO", Codigo);
    // Shared by the forms 01 to 04, which carry no taxpayer. Forms 05 and 10 do not call it, so
    // they leave both columns as they are.
    const auto semContribuinte = [&] {
        escreve(A, "TIPO_CONTRIBUINTE", QString());
        escreve(A, "ID_CONTRIBUINTE", QString());
    };
    if (Codigo == QLatin1String("01")) {
        escreve(A, "CODIGO_BANCO_FORNECEDOR", QStringLiteral("1"));
        semContribuinte();
    } else if (Codigo == QLatin1String("02")) {
        // Form 02 drops the account but keeps the agency; form 10 further down drops the bank, its
        // name, the agency and the account.
        escreve(A, "CONTA_CORRENTE_FORNECEDOR", QString());
        escreve(A, "DIGITO_CONTA_FORNECEDOR", QString());
        semContribuinte();
    } else if (Codigo == QLatin1String("03")) {
        semContribuinte();
    } else if (Codigo == QLatin1String("04")) {
        // Not limited to new rows: choosing 04 on an existing row changes its purpose too.
        escreve(A, "FINALIDADE_DOC", QStringLiteral("30"));
        semContribuinte();
    } else if (Codigo == QLatin1String("05")) {
        if (novo)
            escreve(A, "FINALIDADE_DOC", QStringLiteral("20"));
    } else if (Codigo == QLatin1String("10")) {
        for (const char *c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                              "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
            escreve(A, c, QString());
    } else if (novo) {
        // Reached by the remaining codes, and for new rows alone: 98 replaces the 20 written
        // above. Code 18 also receives its revenue code and starts the accumulated gross revenue
        // at 0.
        escreve(A, "FINALIDADE_DOC", QStringLiteral("98"));
        if (Codigo == QLatin1String("18")) {
            escreve(A, "CODIGO_RECEITA_TRIBUTO", QStringLiteral("6106"));
            escreve(A, "VALOR_RECEITA_BRUTA_ACUMULADA", QStringLiteral("0"));
        }
    }
}

void ValoresFormaSantander(AlvoLeiaute &A, const QString &Codigo)
{
    // Forms 01 and 03 each fix the clearing-house code; 10 clears agency and account but keeps the
    // bank. Other codes change nothing, so a clearing-house code written for 03 stays when the
    // form changes to one of them.
    if (Codigo == QLatin1String("01"))
        escreve(A, "CODIGO_COMPENSACAO", QStringLiteral("000"));
    else if (Codigo == QLatin1String("03"))
        escreve(A, "CODIGO_COMPENSACAO", QStringLiteral("700"));
    else if (Codigo == QLatin1String("10"))
        for (const char *c : {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                              "DIGITO_CONTA_FORNECEDOR"})
            escreve(A, c, QString());
}

bool SantanderEnviaObservacao(const QString &Codigo)
{
    // The same codes whose rules for bank 33 set Observacao, the flag that shows the observation
    // panel; 35 is absent from both. A code added in one place belongs in the other as well.
    return contem({"01", "03", "05", "10", "20"}, Codigo);
}

namespace {

// Agency and account alone, for forms that keep the payee's bank. BancoFornecedor below is this
// list plus the bank code and its name.
const std::vector<const char *> ContaFornecedor{"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                                "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
const std::vector<const char *> BancoFornecedor{"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                                                "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                                                "DIGITO_CONTA_FORNECEDOR"};
const std::vector<const char *> Contribuinte{"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"};
const std::vector<const char *> ParametroInss{"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"};

// Goes through escreve, so nothing is cleared on a row that is not being edited and columns
// already empty are not written again.
void limpa(AlvoLeiaute &A, const std::vector<const char *> &colunas)
{
    for (const char *c : colunas)
        escreve(A, c, QString());
}

// A PIX transfer: the supplier's key where the row has none, no bank
// account, no QR code; a QR-code payment: no bank account and no key.
void formaPix(AlvoLeiaute &A, bool Chave)
{
    // Key and key type are checked one by one: a key typed on the row is kept, and a missing type
    // is still taken from the supplier. This happens before the clearing, which for this form
    // leaves both columns alone.
    if (Chave)
        for (const char *c : {"CHAVE_PIX", "TIPO_CHAVE"})
            if (vazio(A, c))
                escreve(A, c, A.DoFornecedor(S(c)));
    limpa(A, BancoFornecedor);
    limpa(A, Chave ? std::vector<const char *>{"PIX_QRCODE"} : std::vector<const char *>{"TIPO_CHAVE", "CHAVE_PIX"});
}

// The extras of a code in a posting list: the writes, each for a new row
// only when SoNovo (a column written empty is cleared).
struct ExtrasForma {
    // One entry can serve several codes, and one code may appear in several entries, whose writes
    // then add up.
    std::vector<const char *> Codigos;
    std::vector<Escrita> Escritas;
};

// Unlike the layout rules, the search does not stop at the first match. At bank 356, code 31 is in
// two entries: one clears the taxpayer and the other sets FINALIDADE_DOC to 98. SoVazio is not
// looked at here, so an entry in these tables cannot rely on it.
void aplicaExtras(AlvoLeiaute &A, const std::vector<ExtrasForma> &Tabela, const QString &Codigo)
{
    for (const ExtrasForma &x : Tabela)
        if (contem(x.Codigos, Codigo))
            for (const Escrita &e : x.Escritas)
                if ((!e.SoNovo || A.Inserindo()) && e.Quando.Vale(A))
                    escreve(A, e.Coluna, S(e.Valor));
}

const Escrita SemContribuinte[] = {{"TIPO_CONTRIBUINTE", ""}, {"ID_CONTRIBUINTE", ""}};

std::vector<Escrita> com(std::initializer_list<Escrita> escritas, bool semContribuinte = false)
{
    std::vector<Escrita> r(escritas);
    // The taxpayer columns go in front, so a write given explicitly for one of them would come
    // later and win.
    if (semContribuinte)
        r.insert(r.begin(), std::begin(SemContribuinte), std::end(SemContribuinte));
    return r;
}

const std::vector<ExtrasForma> &extrasReal()
{
    // Order counts inside an entry. For a new row with code 11, FINALIDADE_DOC first gets 22 and
    // then 98 if PAGAMENTO_FGTS is exactly 0. Entries without the fourth field set, such as 26 and
    // 27, also overwrite rows that already exist.
    static const std::vector<ExtrasForma> t{
        {{"01"}, com({{"CODIGO_BANCO_FORNECEDOR", "356"}}, true)},
        {{"02"}, com({{"CONTA_CORRENTE_FORNECEDOR", ""}, {"DIGITO_CONTA_FORNECEDOR", ""}}, true)},
        {{"03", "31", "41", "43"}, com({}, true)},
        {{"10"}, com({{"CODIGO_BANCO_FORNECEDOR", "356"}, {"CONTA_CORRENTE_FORNECEDOR", ""}, {"DIGITO_CONTA_FORNECEDOR", ""}},
                     true)},
        {{"11"}, com({{"FINALIDADE_DOC", "22", {}, true}, {"FINALIDADE_DOC", "98", {"PAGAMENTO_FGTS", "0"}, true}})},
        {{"16", "17", "22", "23", "24", "25"}, com({{"FINALIDADE_DOC", "22", {}, true}})},
        {{"18"}, com({{"FINALIDADE_DOC", "22", {}, true}, {"CODIGO_RECEITA_TRIBUTO", "6106", {}, true},
                      {"VALOR_RECEITA_BRUTA_ACUMULADA", "0", {}, true}})},
        {{"26"}, com({{"FINALIDADE_DOC", "22"}})},
        {{"27"}, com({{"FINALIDADE_DOC", "22"}, {"NUMERO_PARCELA_NOTIFICACAO", "5"}})},
        {{"30", "31"}, com({{"FINALIDADE_DOC", "98"}})},
    };
    return t;
}

const std::vector<ExtrasForma> &extrasUnibanco()
{
    // Forms 05 to 07 set the taxpayer type themselves, so they do not ask for the taxpayer columns
    // to be cleared. For 01, 02 and 04 the purpose is a default for new rows, while 31 and the tax
    // forms write theirs on existing rows too.
    static const std::vector<ExtrasForma> t{
        {{"01"}, com({{"FINALIDADE_DOC", "2", {}, true}}, true)},
        {{"02"}, com({{"FINALIDADE_DOC", "2", {}, true}, {"CODIGO_BANCO_FORNECEDOR", "409"}}, true)},
        {{"03"}, com({{"FINALIDADE_DOC", ""}, {"CODIGO_BANCO_FORNECEDOR", "409"}}, true)},
        {{"04"}, com({{"CODIGO_BANCO_FORNECEDOR", "409"}, {"FINALIDADE_DOC", "7", {}, true}}, true)},
        {{"30"}, com({}, true)},
        {{"31"}, com({{"FINALIDADE_DOC", "9"}}, true)},
        {{"05"}, com({{"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"}, {"CODIGO_RECEITA_TRIBUTO", "6106", {}, true}})},
        {{"06", "07"}, com({{"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"}})},
    };
    return t;
}

} // namespace

// Makes the writes that follow a choice in a posting list and reports the code chosen and whether
// it is a PIX form. On a row that is not being edited the result comes back as constructed. Banks
// without a case are not written to, but a chosen code is still reported.
EscolhaForma FormaEscolhida(AlvoLeiaute &A, int Banco, bool Cnab240, int Posicao, const QString &Codigo)
{
    EscolhaForma r;
    if (!A.Editando())
        return r;
    const bool novo = A.Inserindo();
    // A choice needs both a list position and a code; a negative position means nothing is
    // selected.
    const bool escolhida = Posicao >= 0 && !Codigo.isEmpty();
    if (escolhida)
        r.Codigo = Codigo;
    // Stores the code after the new-row defaults and before the steps that read
    // MODALIDADE_PAGAMENTO back from the row. Without a valid choice the row keeps its code.
    const auto guarda = [&] {
        if (escolhida)
            escreve(A, "MODALIDADE_PAGAMENTO", Codigo);
    };
    switch (Banco) {
    case 237:
    case 341: {
        // The file-transfer layout of bank 237 makes its writes through AplicaEntrada, so here
        // only the chosen code is reported.
        if (Banco == 237 && !Cnab240)
            return r;
        if (novo) {
            escreve(A, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("F"));
            escreve(A, "TIPO_CONTRIBUINTE", QStringLiteral("2"));
            escreve(A, "FINALIDADE_DOC", Banco == 237 ? QStringLiteral("01") : QStringLiteral("20"));
        }
        guarda();
        // Form 02 clears agency and account at both banks, 10 at bank 341 alone. The payee's bank
        // stays on the row.
        if (Codigo == u"02" || (Banco == 341 && Codigo == u"10"))
            limpa(A, ContaFornecedor);
        // For bank 341 the purpose becomes 20 on existing rows too, the same value its PIX rules
        // write. The Pix flag tells the caller which kind of form was chosen.
        if (escolhida && (Codigo == u"45" || Codigo == u"47")) {
            formaPix(A, Codigo == u"45");
            if (Banco == 341)
                escreve(A, "FINALIDADE_DOC", QStringLiteral("20"));
            r.Pix = true;
        }
        // The row is asked, not the Codigo argument: when nothing was chosen, the form already
        // stored decides. Form 16 is the one that keeps the social-security parameter.
        if (A.Valor(QStringLiteral("MODALIDADE_PAGAMENTO")) != u"16")
            limpa(A, ParametroInss);
        // Itaú: the dispatcher shows the credit page again for its codes.
        if (Banco == 341)
            A.Mostra(QStringLiteral("TabCreditoCCItau"), false);
        return r;
    }
    // The payee's name and person type survive for list positions 0 to 4 and 15 to 18. Other
    // positions, -1 included, clear both at the end, so a new row may lose the F written as a
    // default a few steps earlier. The test uses positions, not codes, so reordering the list
    // changes which forms it covers.
    case 356:
        limpa(A, ParametroInss);
        if (novo) {
            escreve(A, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("F"));
            escreve(A, "TIPO_CONTRIBUINTE", QStringLiteral("2"));
            escreve(A, "FINALIDADE_DOC", QStringLiteral("20"));
        }
        guarda();
        if (escolhida)
            aplicaExtras(A, extrasReal(), Codigo);
        // Only the credit, bills and slip forms keep the payee's name.
        if (!((Posicao >= 0 && Posicao <= 4) || (Posicao >= 15 && Posicao <= 18)))
            limpa(A, {"RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO"});
        return r;
    case 409:
        limpa(A, ParametroInss);
        if (novo) {
            escreve(A, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("F"));
            escreve(A, "CODIGO_COMPENSACAO", QStringLiteral("5"));
        }
        // The code is stored before the extras run, and the extras follow the defaults, so a form
        // may replace what a new row was given.
        guarda();
        if (escolhida)
            aplicaExtras(A, extrasUnibanco(), Codigo);
        return r;
    case 745:
        limpa(A, ParametroInss);
        // Purpose and clearing-house code are cleared on each call, for existing rows as well.
        limpa(A, {"FINALIDADE_DOC", "CODIGO_COMPENSACAO"});
        if (novo)
            escreve(A, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("F"));
        guarda();
        // 073 is the form whose branch panel is shown. With no valid choice the branch is kept.
        if (escolhida && Codigo != u"073")
            limpa(A, {"CODIGO_FILIAL"});
        return r;
    default:
        return r;
    }
}

// --- The payee's bank -----------------------------------------------------------------------------

namespace {

const char *const MsgBancoFornecedor = "Banco do Fornecedor não Localizado! Por favor, verifique!";
const char *const MsgBancoNaoEncontrado = "Banco não encontrado. Verifique!";

// Brings bank numbers to one form for comparison: 001 and 1 both give 1. Text that is not a number
// comes back trimmed, so it can still be compared with itself.
QString numero(const QString &t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? QString::number(v, 'f', 0) : t.trimmed();
}

} // namespace

// Looks up the payee's bank when its editor is left and stores the name in BANCO_CREDITO. The
// variants differ in what happens to an empty or unknown bank: nothing, a cleared name, or a
// cleared name and a message for the caller.
ResultadoSaida SaidaBancoCredito(AlvoLeiaute &A, SaidaCredito Variante, const QString &TextoEditor, const NomeDoBanco &Nome)
{
    const QString codigo = A.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).trimmed();
    const auto nome = [&] { return Nome(codigo).value_or(QString()); };
    ResultadoSaida r;
    switch (Variante) {
    case SaidaCredito::Estrita:
        // Leaving an empty editor is accepted, and the stored name is not touched.
        if (TextoEditor.trimmed().isEmpty())
            return r;
        // A bank that is found but has an empty name is treated like one that is not found: the
        // stored name is cleared and the message returned.
        if (const std::optional<QString> n = Nome(codigo); n && !n->isEmpty()) {
            escreve(A, "BANCO_CREDITO", *n);
            return r;
        }
        escreve(A, "BANCO_CREDITO", QString());
        return {S(MsgBancoFornecedor), true, true};
    case SaidaCredito::ComLimpeza:
    case SaidaCredito::Avisada:
        // An empty code clears the name without a lookup. The Avisada test then reads the name
        // column back, so an empty code brings the message as well as an unknown one.
        escreve(A, "BANCO_CREDITO", codigo.isEmpty() ? QString() : nome());
        if (Variante == SaidaCredito::Avisada && vazio(A, "BANCO_CREDITO"))
            return {S(MsgBancoNaoEncontrado), false, true};
        return r;
    case SaidaCredito::BancoDoBrasil:
        // An empty code leaves the old name in place. When the payee's bank is bank 1 itself,
        // written as 1 or 001, the clearing-house code is removed.
        if (codigo.isEmpty())
            return r;
        escreve(A, "BANCO_CREDITO", nome());
        if (numero(codigo) == QLatin1String("1"))
            escreve(A, "CODIGO_COMPENSACAO", QString());
        return r;
    case SaidaCredito::Silenciosa:
        // A code that is empty, zero or not a number keeps the stored name; an unknown bank clears
        // it without a message.
        if (codigo.toDouble() != 0)
            escreve(A, "BANCO_CREDITO", nome());
        return r;
    }
    return r;
}

// Returns the bank's name for the label and fills in the default bar-code type when the bank
// changes. NovoCodBanco belongs to the caller and carries the last bank handled from one call to
// the next, so the same variable has to be passed each time.
ResultadoCobranca SaidaBancoCobranca(AlvoLeiaute &A, bool Avisada, const QString &TextoEditor, QString &NovoCodBanco,
                                     const NomeDoBanco &Nome, const TipoCodBarPadrao &Padrao)
{
    const QString codigo = A.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).trimmed();
    ResultadoCobranca r;
    r.Rotulo = codigo.isEmpty() ? QString() : Nome(codigo).value_or(QString());
    // An unknown bank gives a message but does not end the function: the bar-code type is still
    // worked out below.
    if (Avisada && r.Rotulo.isEmpty() && !codigo.isEmpty())
        r.Saida = {S(MsgBancoNaoEncontrado), false, true};
    // The numbers are compared after numero has normalised them, so 033 against 33 is no change.
    // An empty editor does not count as a change either.
    const bool outroBanco = !TextoEditor.trimmed().isEmpty() && numero(codigo) != numero(NovoCodBanco);
    // A type the user picked is kept while the bank stays the same. With 341 remembered and a type
    // on the row, leaving the editor at 341 ends here; typing 33 goes on to that bank's default.
    if (!outroBanco && !vazio(A, "ID_TIPO_CODBAR"))
        return r;
    const int padrao = codigo.isEmpty() ? 0 : Padrao(codigo);
    // Remembered even when the bank has no default type, so the next exit with the same bank is
    // not taken for a change. In that case the type on the row stays as it is.
    NovoCodBanco = codigo;
    if (padrao > 0)
        escreve(A, "ID_TIPO_CODBAR", QString::number(padrao));
    return r;
}

// Picks the variant for SaidaBancoCredito. Bank 237 is the one where the layout matters: CNAB 240
// gives a message for a bank that is not found, and the file-transfer layout stays quiet.
SaidaCredito SaidaCreditoDoBanco(int Banco, bool Cnab240)
{
    switch (Banco) {
    case 756:
    case 637:
    case 41:
    case 422: return SaidaCredito::Estrita;
    case 1: return SaidaCredito::BancoDoBrasil;
    case 237: return Cnab240 ? SaidaCredito::Avisada : SaidaCredito::Silenciosa;
    case 399: return SaidaCredito::Silenciosa;
    default: return SaidaCredito::ComLimpeza;
    }
}

const std::vector<MembroCobranca> &MembrosCobranca()
{
    // Bank 237 appears twice, and the second field separates its two layouts. For the other banks
    // that field is not consulted.
    static const std::vector<MembroCobranca> m{
        {237, false, "edBanco", "B_Banco_Pagfor", "lbbanco", "dbtTipoCodBar", false},
        {399, false, "DBEdit13", "SpeedButton10", "Label21", "dbtTipoCodBarHSBC", false},
        {1, false, "dbtCodBancoFornBB", "psqBancoBB", "lblBancoForn", "dbtTipoCodBarBB", false},
        {356, false, "dbtCodBancoFornReal", "psqBancoReal", "lblBancoFornReal", "dbtTipoCodBarReal", false},
        {409, false, "dbtCodBancoFornUnb", "psqBancoUnb", "lblBancoFornUnb", "dbtTipoCodBarUnb", false},
        {745, false, "dbtCodBancoFornCtb", "psqBancoCtb", "lblBancoFornCtb", "dbtTipoCodBarCtb", false},
        {341, false, "dbtCodBancoFornItau", "psqBancoItau", "lblBancoFornItau", "dbtTipoCodBarItau", false},
        {33, false, "dbtCodBancoFornSantander", "psqBancoSantander", "lblBancoFornSantander", "dbtTipoCodBarSantander", false},
        {237, true, "dbtCodBancoFornBradesco", "psqBancoBradesco1", "lblBancoFornBradesco", "dbtTipoCodBarBradesco", true},
        {756, false, "DBEdtCodBancoFornSicoob", "SpBBancoFornSicoob", "LblBancoFornSicoob", "DBEdTipoCodBarSicoob", false},
        {637, false, "edtSofisaBancoFornecedorTT", "btnSofisaBancoTT", "LblBancoFornSofisa", "edtSofisaTipoCodBarraTT", false},
        {41, false, "edtBanrisulBancoFornecedorTT", "btnBanrisulBancoTT", "LblBancoFornBanrisul", "edtBanrisulTipoCodBarraTT", false},
        {422, false, "edtSafraBancoFornecedorTT", "btnSafraBancoTT", "LblBancoFornSafra", "edtSafraTipoCodBarraTT", false},
    };
    return m;
}

const MembroCobranca *MembroCobrancaDoBanco(int Banco, bool Cnab240)
{
    // The layout is compared for bank 237 alone, so bank 341 finds its entry with Cnab240 true
    // although the table says false. A bank outside the table gives a null pointer.
    for (const MembroCobranca &m : MembrosCobranca())
        if (m.Banco == Banco && (Banco != 237 || m.Cnab240 == Cnab240))
            return &m;
    return nullptr;
}
