#include "payables/LeiauteModalidade.h"

#include <algorithm>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

using E = Exibicao;
using L = LegendaDaPagina;
constexpr auto Grade = AcaoLeiaute::MontaGridCampoBoleto;
constexpr Condicao ComFgts{"PAGAMENTO_FGTS", "1"};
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

LeiauteBanco bancoDoBrasil()
{
    const char *cc = "TabCreditoCCBB", *cobranca = "TabDupBancariaBB", *tributo = "TabTributoBB";
    const auto tributos = [&](std::vector<const char *> codigos, std::vector<const char *> paineis, const char *exercicio) {
        paineis.insert(paineis.begin(), Exercicio);
        return RegraCodigo{.Codigos = std::move(codigos), .Pagina = tributo, .Nome = E::Esconde, .Documento = E::Esconde,
                           .AjustaTributos = true, .Tributos = std::move(paineis), .Exercicio = exercicio};
    };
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
    const auto credito = [&](std::vector<const char *> codigos, bool contaECamara, bool observacao) {
        RegraCodigo r{.Codigos = std::move(codigos), .Pagina = cc, .Legenda = L::Texto, .Nome = E::Mostra,
                      .Documento = E::Mostra, .Mostra = {{servico}}, .Esconde = {fgts}, .Observacao = observacao};
        if (contaECamara)
            r.Mostra.insert(r.Mostra.end(), {{conta}, {camara}});
        else
            r.Esconde.insert(r.Esconde.end(), {conta, camara});
        return r;
    };
    const auto tributos = [&](std::vector<const char *> codigos, std::vector<const char *> paineis, const char *exercicio) {
        paineis.insert(paineis.begin(), {Exercicio, TipoServico});
        return RegraCodigo{.Codigos = std::move(codigos), .Pagina = tributo, .Legenda = L::PrefixoMaisTexto,
                           .Nome = E::Esconde, .Documento = E::Esconde, .AjustaTributos = true,
                           .Tributos = std::move(paineis), .Exercicio = exercicio};
    };
    RegraCodigo darf = tributos({"16"}, {OutrasEntidades}, "Exercício (\"DDMMAAAA\")");
    darf.Habilita = {referencia[0], referencia[1]};
    RegraCodigo gps = tributos({"17"}, {OutrasEntidades}, "Exercício (\"MMAAAA\")");
    gps.Desabilita = {referencia[0], referencia[1]};
    RegraCodigo autenticacao = credito({"20"}, false, true);
    autenticacao.Esconde.erase(std::find(autenticacao.Esconde.begin(), autenticacao.Esconde.end(), fgts));
    RegraCodigo oct = credito({"35"}, false, false);
    oct.Esconde.erase(std::find(oct.Esconde.begin(), oct.Esconde.end(), fgts));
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

PaginaDeCombo bradescoArquivo()
{
    const char *valor = "DBEdit1";
    const std::vector<const char *> tipoDocumento{"AdrockRadioGroup5", "Label45"}, horaCc{"AdrockDBDateTimeEdit1", "Label3"},
        horaDoc{"AdrockDBDateTimeEdit4", "Label2"}, tiposDoc{"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockRadioGroup4"};
    const auto doc = [&](const char *codigo, const char *legenda, bool valorEditavel, bool hora) {
        RegraCodigo r{.Codigos = {codigo}, .Pagina = "TabSheet_doc", .Habilita = tiposDoc,
                      .Acoes = {AcaoLeiaute::CliqueTipoDoc}, .LegendaFixa = legenda};
        (valorEditavel ? r.Editaveis : r.Travados).push_back(valor);
        for (const char *c : horaDoc)
            hora ? r.Mostra.push_back({c}) : r.Esconde.push_back(c);
        return r;
    };
    RegraCodigo tedCip = doc("07", "TED CIP", false, true);
    tedCip.Escritas = {{"CAMPO_LIVRE", "C", {}, true}};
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
    const Escrita banco399{"CODIGO_BANCO_FORNECEDOR", "399", {}, false, true};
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
        if (banco) {
            r.Escritas.push_back(banco399);
            r.Acoes = {AcaoLeiaute::SaidaBancoCredito};
        }
        return r;
    };
    RegraCodigo corrente = credito("01", "Crédito em Conta Corrente", une({{servico, valor}, agencia, conta}), {}, true);
    corrente.Escritas.insert(corrente.Escritas.begin(), {"TIPO_CONTA", "1", {}, true});
    RegraCodigo poupanca = credito("05", "Crédito em Conta Poupança", une({{servico, valor}, conta}), agencia, true);
    poupanca.Escritas.insert(poupanca.Escritas.begin(), {"TIPO_CONTA", "2"});
    RegraCodigo tributos{.Codigos = {"34"},
                         .Pagina = "TabSheet1",
                         .Mostra = {{inss[0]}, {inss[1]}, {inss[2]}, {inss[3]}},
                         .Escritas = {{"FINALIDADE_DOC", "95"}, banco399},
                         .Acoes = {AcaoLeiaute::SaidaBancoCredito},
                         .LegendaFixa = "Arrecadação de Tributos Federeais",
                         .Travados = une({{servico}, agencia, conta}),
                         .AcoesEm = Momento::Escolha};
    const std::vector<Escrita> cobranca{{"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "1"}};
    RegraCodigo proprio{.Codigos = {"30"},
                        .Pagina = "TabSheet2",
                        .Escritas = cobranca,
                        .Acoes = {AcaoLeiaute::SaidaBancoCobranca},
                        .LegendaFixa = "Liquidação de Títulos em Carteira de Cobrança no HSBC",
                        .QuandoAcoes = {"CODIGO_BANCO_FORNECEDOR"}};
    proprio.Escritas.push_back(banco399);
    RegraCodigo outros{.Codigos = {"31"},
                       .Pagina = "TabSheet2",
                       .Escritas = cobranca,
                       .Acoes = {AcaoLeiaute::SaidaBancoCobranca},
                       .LegendaFixa = "Liquidação de Títulos em Carteira de Cobrança em outros Bancos",
                       .LegendaNaExibicao = "Liquidação de Títulos em Carteira em outros Bancos",
                       .QuandoAcoes = {"CODIGO_BANCO_FORNECEDOR"},
                       .AcoesEm = Momento::Exibicao};
    outros.Escritas.insert(outros.Escritas.begin(), {"CODIGO_BANCO_FORNECEDOR", "", {"CODIGO_BANCO_FORNECEDOR", "399"}});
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

bool contem(const std::vector<const char *> &lista, const QString &valor)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char *c) { return valor == QLatin1String(c); });
}

QString nome(const char *prefixo, const char *sufixo) { return S(prefixo) + S(sufixo); }

void exibe(AlvoLeiaute &A, Exibicao e, const char *controle)
{
    if (e != Exibicao::Mantem)
        A.Mostra(S(controle), e == Exibicao::Mostra);
}

// Writes only while the row is being edited: a row shown for consulting
// keeps what it has.
void escreve(AlvoLeiaute &A, const char *coluna, const QString &valor)
{
    if (A.Editando() && A.Valor(S(coluna)) != valor)
        A.Escreve(S(coluna), valor);
}

bool vazio(const AlvoLeiaute &A, const char *coluna) { return A.Valor(S(coluna)).trimmed().isEmpty(); }

void aplicaRegra(AlvoLeiaute &A, const LeiauteBanco &B, const RegraCodigo &R, bool Exibicao = false)
{
    if (R.Pagina) {
        for (const PaginaInterna &p : B.PaginasInternas)
            A.Mostra(S(p.Nome), qstrcmp(p.Nome, R.Pagina) == 0);
        A.Ativa(S(R.Pagina));
        if (R.Legenda != LegendaDaPagina::Nenhuma) {
            QString texto = A.TextoExibido(S(B.Lancamento));
            if (texto.isEmpty())
                texto = A.Valor(QStringLiteral("DESCRICAO_MODALIDADE"));
            A.Legenda(S(R.Pagina), R.Legenda == LegendaDaPagina::PrefixoMaisTexto ? S(B.PrefixoTributo) + texto : texto);
        }
        if (R.LegendaFixa)
            A.Legenda(S(R.Pagina), S(Exibicao && R.LegendaNaExibicao ? R.LegendaNaExibicao : R.LegendaFixa));
    }
    exibe(A, R.Nome, B.PainelNome);
    exibe(A, R.Documento, B.PainelDocumento);
    if (R.AjustaTributos)
        for (const char *p : B.PaineisTributo)
            A.Mostra(nome(p, B.Sufixo), contem(R.Tributos, S(p)));
    for (const Exibe &m : R.Mostra)
        A.Mostra(S(m.Controle), m.Quando.Vale(A) && m.E.Vale(A));
    for (const char *c : R.Esconde)
        A.Mostra(S(c), false);
    for (const char *c : R.Habilita)
        A.Habilita(S(c), true);
    for (const char *c : R.Desabilita)
        A.Habilita(S(c), false);
    if (R.Exercicio)
        A.Legenda(nome("lblExercicio", B.Sufixo), S(R.Exercicio));
    for (const char *c : R.Editaveis)
        A.Edita(S(c), true);
    for (const char *c : R.Travados)
        A.Edita(S(c), false);
    for (const Escrita &e : R.Escritas)
        if ((!Exibicao || e.NaExibicao) && e.Quando.Vale(A) && (!e.SoNovo || A.Inserindo()) &&
            (!e.SoVazio || vazio(A, e.Coluna)))
            escreve(A, e.Coluna, S(e.Valor));
    const bool momento = R.AcoesEm == Momento::Sempre || (R.AcoesEm == Momento::Exibicao) == Exibicao;
    if (momento && R.QuandoAcoes.Vale(A))
        for (AcaoLeiaute a : R.Acoes)
            A.Executa(a);
    if (R.Observacao)
        A.Mostra(QStringLiteral("pnlObservacao"), true);
}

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
    const bool semFavorecido = A.DoTitulo(QStringLiteral("CODIGO_FAVORECIDO")).toDouble() == 0;
    for (const RegraGeral &g : B.ParaTodos) {
        const bool listado = contem(g.Codigos, codigo);
        const bool liga = (g.SoNosCodigos ? listado : !listado) && (!g.SemFavorecido || semFavorecido);
        if (g.Visibilidade)
            A.Mostra(S(g.Controle), liga);
        else
            A.Habilita(S(g.Controle), liga);
    }
}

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
    if (!Coluna)
        return true;
    const QString v = A.Valor(S(Coluna));
    return (Valor ? v == QLatin1String(Valor) : v.trimmed().toDouble() > 0) != Nao;
}

const std::vector<LeiauteBanco> &LeiautesBancos()
{
    static const std::vector<LeiauteBanco> l{bancoDoBrasil(), santander()};
    return l;
}

const LeiauteBanco *LeiauteDoBanco(int Banco)
{
    for (const LeiauteBanco &b : LeiautesBancos())
        if (b.Banco == Banco)
            return &b;
    return nullptr;
}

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

void PadroesFavorecido(AlvoLeiaute &A)
{
    if (!A.Editando())
        return;
    const bool novo = A.Inserindo();
    const auto titulo = [&](const char *c) { return A.DoTitulo(S(c)); };
    if (novo && vazio(A, "RAZAO_SOCIAL_FAVORECIDO") &&
        algumVisivel(A, {"pnlFavorecidoBradesco", "pnlFavorecidoBB", "pnlFavorecidoReal", "pnlFavorecidoSantander",
                         "pnlFavorecidoUnb", "pnlFavorecidoCtb", "PnlFavorecidoSicoob", "TabBradesco",
                         "TabBradescoCNAB240", "TabHSBC"}))
        escreve(A, "RAZAO_SOCIAL_FAVORECIDO", titulo("RAZAO_SOCIAL_FORNECEDOR"));
    const bool itau = A.Visivel(QStringLiteral("pnlFavorecidoItau"));
    if (itau) {
        if (vazio(A, "RAZAO_SOCIAL_SACADOR"))
            escreve(A, "RAZAO_SOCIAL_SACADOR", A.Valor(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")));
        if (vazio(A, "RAZAO_SOCIAL_PAGADOR"))
            if (const std::optional<EmpresaPagadora> e = A.EmpresaDoTitulo()) {
                escreve(A, "RAZAO_SOCIAL_PAGADOR", e->RazaoSocial);
                escreve(A, "TIPO_PESSOA_PAGADOR", e->TipoPessoa);
                escreve(A, "CNPJ_CPF_PAGADOR", e->Cgc);
            }
    }
    if (novo && vazio(A, "CNPJ_CPF_FAVORECIDO") &&
        algumVisivel(A, {"TabHSBC", "TabBradesco", "pnlDadosFavorecidoBB", "pnlDadosFavorecidoReal", "pnlDadosFavorecidoUnb",
                         "pnlDadosFavorecidoCtb", "pnlFavorecidoSantander", "pnlFavorecidoBradesco", "PnlFavorecidoSicoob"})) {
        escreve(A, "TIPO_PESSOA_FAVORECIDO", titulo("TIPO_PESSOA_FORNECEDOR"));
        escreve(A, "CNPJ_CPF_FAVORECIDO", titulo("CGC_FORNECEDOR"));
    }
    if (itau && vazio(A, "CNPJ_CPF_SACADOR")) {
        escreve(A, "TIPO_PESSOA_SACADOR", A.Valor(QStringLiteral("TIPO_PESSOA_FAVORECIDO")));
        escreve(A, "CNPJ_CPF_SACADOR", A.Valor(QStringLiteral("CNPJ_CPF_FAVORECIDO")));
    }
    // The payable's own favoured party goes over the supplier.
    if (novo && titulo("CODIGO_FAVORECIDO").toDouble() != 0) {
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
    if (!novo)
        return;
    // What the bank's page does not show is not kept.
    const std::optional<PaineisFavorecido> p = PaineisDoBanco(bancoDaLinha(A), A.Cnab240());
    if (!p)
        return;
    if (!vazio(A, "RAZAO_SOCIAL_FAVORECIDO") && !A.Visivel(S(p->Nome)))
        escreve(A, "RAZAO_SOCIAL_FAVORECIDO", QString());
    if (!vazio(A, "CNPJ_CPF_FAVORECIDO") && !A.Visivel(S(p->Documento))) {
        escreve(A, "TIPO_PESSOA_FAVORECIDO", QString());
        escreve(A, "CNPJ_CPF_FAVORECIDO", QString());
    }
}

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

void AplicaEntrada(AlvoLeiaute &A, const PaginaDeCombo &P, bool Escolha)
{
    const QString codigo = A.Valor(QStringLiteral("MODALIDADE_PAGAMENTO"));
    for (const RegraCodigo &r : P.Regras) {
        if (!contem(r.Codigos, codigo))
            continue;
        if (!Escolha && !r.NaExibicao)
            return;
        LeiauteBanco b{.Banco = P.Banco, .Aba = P.Aba, .AtivaAba = false, .Lancamento = P.Lancamento,
                       .Paginas = P.Paginas, .PaginasInternas = P.PaginasInternas, .Sufixo = "",
                       .PaineisTributo = {}, .PainelNome = nullptr, .PainelDocumento = nullptr, .PrefixoTributo = ""};
        if (!Escolha)
            b.PaginasInternas.resize(std::min(P.PaginasNaExibicao, b.PaginasInternas.size()));
        aplicaRegra(A, b, r, !Escolha);
        return;
    }
}

void AjustaLeiaute(AlvoLeiaute &A)
{
    A.Mostra(QStringLiteral("TabPix"), false);
    A.Mostra(QStringLiteral("pnlObservacao"), false);
    if (const LeiauteBanco *b = LeiauteDoBanco(bancoDaLinha(A)))
        aplicaLeiaute(A, *b);
    PadroesFavorecido(A);
}

void DefineModalidadeBancoBrasil(AlvoLeiaute &A, const QString &Codigo)
{
    if (bancoDaLinha(A) != 1 || !A.Editando())
        return;
    escreve(A, "CODIGO_PARAMETRO_PAG_INSS", QString());
    escreve(A, "ID_PARAMETRO_PAGAMENTO_INSS", QString());
    const bool novo = A.Inserindo();
    if (novo) {
        escreve(A, "TIPO_PESSOA_FAVORECIDO", QStringLiteral("F"));
        escreve(A, "FINALIDADE_DOC", QStringLiteral("20"));
    }
    if (Codigo.isEmpty())
        return;
    escreve(A, "MODALIDADE_PAGAMENTO", Codigo);
    const auto semContribuinte = [&] {
        escreve(A, "TIPO_CONTRIBUINTE", QString());
        escreve(A, "ID_CONTRIBUINTE", QString());
    };
    if (Codigo == QLatin1String("01")) {
        escreve(A, "CODIGO_BANCO_FORNECEDOR", QStringLiteral("1"));
        semContribuinte();
    } else if (Codigo == QLatin1String("02")) {
        escreve(A, "CONTA_CORRENTE_FORNECEDOR", QString());
        escreve(A, "DIGITO_CONTA_FORNECEDOR", QString());
        semContribuinte();
    } else if (Codigo == QLatin1String("03")) {
        semContribuinte();
    } else if (Codigo == QLatin1String("04")) {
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
        escreve(A, "FINALIDADE_DOC", QStringLiteral("98"));
        if (Codigo == QLatin1String("18")) {
            escreve(A, "CODIGO_RECEITA_TRIBUTO", QStringLiteral("6106"));
            escreve(A, "VALOR_RECEITA_BRUTA_ACUMULADA", QStringLiteral("0"));
        }
    }
}

void ValoresFormaSantander(AlvoLeiaute &A, const QString &Codigo)
{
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
    return contem({"01", "03", "05", "10", "20"}, Codigo);
}

// --- The payee's bank -----------------------------------------------------------------------------

namespace {

const char *const MsgBancoFornecedor = "Banco do Fornecedor não Localizado! Por favor, verifique!";
const char *const MsgBancoNaoEncontrado = "Banco não encontrado. Verifique!";

QString numero(const QString &t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? QString::number(v, 'f', 0) : t.trimmed();
}

} // namespace

ResultadoSaida SaidaBancoCredito(AlvoLeiaute &A, SaidaCredito Variante, const QString &TextoEditor, const NomeDoBanco &Nome)
{
    const QString codigo = A.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).trimmed();
    const auto nome = [&] { return Nome(codigo).value_or(QString()); };
    ResultadoSaida r;
    switch (Variante) {
    case SaidaCredito::Estrita:
        if (TextoEditor.trimmed().isEmpty())
            return r;
        if (const std::optional<QString> n = Nome(codigo); n && !n->isEmpty()) {
            escreve(A, "BANCO_CREDITO", *n);
            return r;
        }
        escreve(A, "BANCO_CREDITO", QString());
        return {S(MsgBancoFornecedor), true, true};
    case SaidaCredito::ComLimpeza:
    case SaidaCredito::Avisada:
        escreve(A, "BANCO_CREDITO", codigo.isEmpty() ? QString() : nome());
        if (Variante == SaidaCredito::Avisada && vazio(A, "BANCO_CREDITO"))
            return {S(MsgBancoNaoEncontrado), false, true};
        return r;
    case SaidaCredito::BancoDoBrasil:
        if (codigo.isEmpty())
            return r;
        escreve(A, "BANCO_CREDITO", nome());
        if (numero(codigo) == QLatin1String("1"))
            escreve(A, "CODIGO_COMPENSACAO", QString());
        return r;
    case SaidaCredito::Silenciosa:
        if (codigo.toDouble() != 0)
            escreve(A, "BANCO_CREDITO", nome());
        return r;
    }
    return r;
}

ResultadoCobranca SaidaBancoCobranca(AlvoLeiaute &A, bool Avisada, const QString &TextoEditor, QString &NovoCodBanco,
                                     const NomeDoBanco &Nome, const TipoCodBarPadrao &Padrao)
{
    const QString codigo = A.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).trimmed();
    ResultadoCobranca r;
    r.Rotulo = codigo.isEmpty() ? QString() : Nome(codigo).value_or(QString());
    if (Avisada && r.Rotulo.isEmpty() && !codigo.isEmpty())
        r.Saida = {S(MsgBancoNaoEncontrado), false, true};
    const bool outroBanco = !TextoEditor.trimmed().isEmpty() && numero(codigo) != numero(NovoCodBanco);
    if (!outroBanco && !vazio(A, "ID_TIPO_CODBAR"))
        return r;
    const int padrao = codigo.isEmpty() ? 0 : Padrao(codigo);
    NovoCodBanco = codigo;
    if (padrao > 0)
        escreve(A, "ID_TIPO_CODBAR", QString::number(padrao));
    return r;
}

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
    for (const MembroCobranca &m : MembrosCobranca())
        if (m.Banco == Banco && (Banco != 237 || m.Cnab240 == Cnab240))
            return &m;
    return nullptr;
}
