/*
 * Looks up the state registration of a CNPJ through the document gateway and lets the user choose
 * which address to keep. ConsultaNovoCNPJ stores the document and shows the window modally;
 * cxButton1Click then runs ConsultaCNPJ for the chosen UF and checks the postal code with _F_CEP,
 * and b_confirmarClick puts the chosen address into XMLCadastro. ConsultaCNPJ takes its XML from
 * consultaRegistro, which tries a cache before the HTTP call, and copies registrations into
 * XMLCadastro through preencheBloco. A failed request comes back as an empty status with a reason,
 * and _Resultado carries the code the caller receives.
 */
#include "fiscaldocs/windows/U_SEFAZ.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "integrations/U_CEP.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/net/HttpClient.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QRadioButton>

U_SEFAZ::TF_SEFAZ *F_SEFAZ = nullptr;

namespace U_SEFAZ {

namespace {

// The gateway parameters of the session's company. No product login reads
// the password's column: kavro_nfe.senhas_gateway gives it to a session
// whose product role was enabled.
const char *const SqlParametros = R"(SELECT COALESCE(e.cgc, e.cnpj) AS cnpj,
       p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, s.edoc_senha
  FROM kavro_nfe.parametros p
  JOIN kavro_fis.empresa e ON e.codigo_empresa = p.codigo_empresa
  CROSS JOIN LATERAL kavro_nfe.senhas_gateway(p.codigo_empresa) s
 WHERE p.codigo_empresa = :empresa)";

// An entry is usable for 24 hours and belongs to one CNPJ in one state, since the same CNPJ can be
// registered in several.
const char *const SqlCache = R"(SELECT xml
  FROM kavro.cache_cadastro
 WHERE cnpj = :cnpj
   AND uf = :uf
   AND data >= kavro.sysdate() - interval '1 day'
 ORDER BY data DESC
 LIMIT 1)";
// Removes old entries of every key and whatever is stored for the key about to be written. At
// 15:00 on the 10th it drops rows dated up to 00:00 on the 8th, while SqlCache accepts rows from
// 15:00 on the 9th, so the age rule does not touch an entry that could still be read.
const char *const SqlLimpaCache = R"(DELETE FROM kavro.cache_cadastro
 WHERE data <= date_trunc('day', kavro.sysdate()) - interval '2 days'
    OR (cnpj = :cnpj AND uf = :uf))";
// The data column is not given here, so its value is left to the table; SqlCache and SqlLimpaCache
// both depend on it.
const char *const SqlGravaCache = "INSERT INTO kavro.cache_cadastro (cnpj, uf, xml) VALUES (:cnpj, :uf, :xml)";

const char *const SqlCidade = R"(SELECT descricao
  FROM kavro_fin.cidade
 WHERE codigo_municipio_ibge = :cmun
   AND uf = :uf
 ORDER BY id_cidade
 LIMIT 1)";

// The state registration of the customer with the same CNPJ digits.
const char *const SqlInscricaoCliente = R"(SELECT kavro.so_numero(inscricao_estadual)
  FROM kavro_fin.cliente
 WHERE kavro.so_numero(cgc) = kavro.so_numero(:cnpj)
 ORDER BY codigo_cliente
 LIMIT 1)";

const QStringList Estados{u"AC"_qs, u"AL"_qs, u"AM"_qs, u"AP"_qs, u"BA"_qs, u"CE"_qs, u"DF"_qs, u"ES"_qs, u"GO"_qs,
                          u"MA"_qs, u"MG"_qs, u"MS"_qs, u"MT"_qs, u"PA"_qs, u"PB"_qs, u"PE"_qs, u"PI"_qs, u"PR"_qs,
                          u"RJ"_qs, u"RN"_qs, u"RO"_qs, u"RR"_qs, u"RS"_qs, u"SC"_qs, u"SE"_qs, u"SP"_qs, u"TO"_qs};

// The registry operation allows 12 s for its reply.
constexpr int LimiteConsultaMs = 12000;

void gravaCache(const QString &cnpj, const QString &uf, const QString &xml)
{
    Database &db = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // One block, inside the caller's transaction when one is open (behind a
    // savepoint, so a failure leaves the caller's work), else committed here.
    OwnTransaction t(db);
    ScopedSavepoint ponto(db, QStringLiteral("cache_cadastro"));
    Query q(db);
    // Deleting before inserting replaces the earlier reply for this CNPJ and UF instead of adding
    // a second one.
    q.SQL.SetText(QString::fromUtf8(SqlLimpaCache));
    q.ParamByName(QStringLiteral("cnpj")).SetAsString(cnpj);
    q.ParamByName(QStringLiteral("uf")).SetAsString(uf);
    q.ExecSQL();
    q.SQL.SetText(QString::fromUtf8(SqlGravaCache));
    q.ParamByName(QStringLiteral("cnpj")).SetAsString(cnpj);
    q.ParamByName(QStringLiteral("uf")).SetAsString(uf);
    q.ParamByName(QStringLiteral("xml")).SetAsString(xml);
    q.ExecSQL();
    // Must come before the commit, because a savepoint ends with its transaction and could not be
    // released afterwards.
    ponto.Release();
    t.Commit();
}

} // namespace

TF_SEFAZ::TF_SEFAZ(QWidget *Owner) : Form(Owner)
{
    setObjectName(QStringLiteral("F_SEFAZ"));
    SetCaption(QStringLiteral("Consulta Cadastro"));
    Panel *p = Client();
    LTipoDocumento = new Label(p, QStringLiteral("LTipoDocumento"), QStringLiteral("CNPJ"));
    edDocumento = new Edit(p, QStringLiteral("edDocumento"));
    edDocumento->setReadOnly(true);
    auto *documento = new QWidget(p);
    auto *linhaDocumento = new QHBoxLayout(documento);
    linhaDocumento->setContentsMargins(0, 0, 0, 0);
    linhaDocumento->addWidget(LTipoDocumento);
    linhaDocumento->addWidget(edDocumento);
    p->AddRow(documento);
    cmbUF = new ComboBox(p, QStringLiteral("cmbUF"), Estados);
    cmbUF->setEditable(false);
    // No state is preselected, and cxButton1Click does nothing while the index is -1, so the user
    // has to choose one.
    cmbUF->SetItemIndex(-1);
    p->AddRow(QStringLiteral("UF"), cmbUF);
    LProgresso = new Label(p, QStringLiteral("LProgresso"), QString());
    LProgresso->setWordWrap(true);
    p->AddRow(LProgresso);

    auto *botoes = new QWidget(p);
    auto *linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    cxButton1 = new SpeedButton(botoes, QStringLiteral("cxButton1"), QStringLiteral("&Prosseguir"));
    b_confirmar = new SpeedButton(botoes, QStringLiteral("b_confirmar"), QStringLiteral("C&onfirmar"));
    b_sair = new SpeedButton(botoes, QStringLiteral("b_sair"), QStringLiteral("&Sair"));
    for (SpeedButton *b : {cxButton1, b_confirmar, b_sair})
        linha->addWidget(b);
    linha->addStretch();
    p->AddRow(botoes);
    cxButton1->OnClick = [this](QObject *s) { cxButton1Click(s); };
    b_confirmar->OnClick = [this](QObject *s) { b_confirmarClick(s); };
    b_sair->OnClick = [this](QObject *) { SetModalResult(ModalResult::Cancel); };

    Panel1 = new Panel(p, QStringLiteral("Panel1"));
    L_nome = new Label(Panel1, QStringLiteral("L_nome"), QString());
    R_endereco1 = new QRadioButton(Panel1);
    R_endereco1->setObjectName(QStringLiteral("R_endereco1"));
    R_endereco2 = new QRadioButton(Panel1);
    R_endereco2->setObjectName(QStringLiteral("R_endereco2"));
    L_cep = new Label(Panel1, QStringLiteral("L_cep"), QString());
    Panel1->AddRow(QStringLiteral("Nome"), L_nome);
    Panel1->AddRow(R_endereco1);
    Panel1->AddRow(R_endereco2);
    Panel1->AddRow(QStringLiteral("CEP"), L_cep);
    p->AddRow(Panel1);
    resize(520, 320);

    // The postal-code window lives as long as this one.
    _F_CEP = new TF_CEP(nullptr);
    Inicializa();
}

TF_SEFAZ::~TF_SEFAZ()
{
    // The window was created without a parent, so Qt's ownership does not free it and it has to be
    // released here.
    if (_F_CEP)
        _F_CEP->Free();
    // The global is cleared only if it points to this window, which leaves another instance's
    // pointer alone.
    if (F_SEFAZ == this)
        F_SEFAZ = nullptr;
}

// Empties the registration before a new lookup. preencheBloco leaves the address fields alone for
// a block without an address, so values from the previous document would otherwise remain.
void TF_SEFAZ::Inicializa(double)
{
    XMLCadastro = TXMLCadastro();
    _Resultado = -1;
}

QString TF_SEFAZ::NomeDocumento() const
{
    switch (_TipoDocumento) {
    case TTipoDocumentoConsulta::tdIE:
        return QStringLiteral("IE");
    case TTipoDocumentoConsulta::tdCPF:
        return QStringLiteral("CPF");
    case TTipoDocumentoConsulta::tdCNPJ:
        break;
    }
    return QStringLiteral("CNPJ");
}

// The lookup blocks this thread, so messages are processed at once to get the text painted before
// the next step. Other queued events can run here too.
void TF_SEFAZ::progresso(const QString &texto)
{
    LProgresso->SetCaption(texto);
    Application::ProcessMessages();
}

// Reports through x: a reply gives its status and reason, and a failure gives an empty
// SituacaoRetorno with the reason in MotivoRetorno. Only the parameter query lies outside the try,
// so an exception from it goes to the handler in ConsultaCNPJ.
void TF_SEFAZ::consultaRegistro(const QString &CNPJ, const QString &UF, TXMLCadastro &x)
{
    const auto parametros = AbreSQL(SqlParametros, {{"empresa", RetornaEmpresa()}});
    if (parametros->IsEmpty()) {
        x.SituacaoCadastro.clear();
        x.SituacaoRetorno.clear();
        x.MotivoRetorno = QStringLiteral("Parametros NFE não configurado para a empresa");
        return;
    }
    const auto texto = [&parametros](const char *c) { return parametros->FieldByName(QString::fromLatin1(c)).AsString(); };
    const QString host = texto("edoc_host");
    // A host stored with its scheme keeps it, which is how https can be used; a bare name gets
    // plain http. The port is appended in both cases, so the stored host must have neither a port
    // nor a trailing slash.
    const QString endereco = host.trimmed().startsWith(QLatin1String("http"), Qt::CaseInsensitive)
                                 ? host.trimmed() + u':' + texto("edoc_porta")
                                 : QStringLiteral("http://") + host + u':' + texto("edoc_porta");
    try {
        QString resposta;
        {
            const auto cache = AbreSQL(SqlCache, {{"cnpj", Variant(CNPJ)}, {"uf", Variant(UF)}});
            // A cached text counts only if a cStat can still be read from it; otherwise resposta
            // stays empty and the gateway is asked.
            if (!cache->IsEmpty() && !LeCadastroSefaz(cache->Fields(0).AsString()).cStat.isEmpty())
                resposta = cache->Fields(0).AsString();
        }
        if (resposta.isEmpty()) {
            HttpClient http = NovoClienteHttp();
            http.addHeader("encode", "true");
            http.addHeader("cnpj", texto("cnpj").toUtf8());
            http.addHeader("grupo", texto("edoc_grupo").toUtf8());
            http.setBasicAuth(texto("edoc_usuario"), texto("edoc_senha"));
            http.setTimeoutMs(LimiteConsultaMs);
            // Two CNPJs travel in this address: cnpj is the session's company, which asks, and
            // CNPJConsCad is the one being looked up.
            const QString url = endereco + QStringLiteral("/ManagerAPIWeb/nfe/conscad?grupo=")
                                + EncodeUrlValueKeepingMarks(texto("edoc_grupo")) + QStringLiteral("&cnpj=")
                                + EncodeUrlValueKeepingMarks(texto("cnpj")) + QStringLiteral("&CNPJConsCad=")
                                + EncodeUrlValueKeepingMarks(CNPJ) + QStringLiteral("&UF=") + EncodeUrlValueKeepingMarks(UF);
            const HttpReply r = http.get(url);
            resposta = r.text();
            // An HTTP failure whose body is a recognised error reply is let through, so that the
            // user sees the gateway's reason below and not just the status number.
            if (!r.isSuccess() && !RespostaDeErroCadastro(resposta))
                throw Exception(QStringLiteral("Erro HTTP %1 em %2").arg(r.status).arg(UrlForMessages(url)));
            // Only a reply with a readable cStat is stored, so other replies are asked for again
            // next time. One larger than MaximoCacheCadastro is used but not cached.
            if (resposta.size() <= MaximoCacheCadastro && !LeCadastroSefaz(resposta).cStat.isEmpty())
                gravaCache(CNPJ, UF, resposta);
        }
        // Set ahead of the error test, so the raw reply reaches the caller in both cases;
        // ConsultaCNPJ reads the registrations from it again.
        x.XML = resposta;
        if (RespostaDeErroCadastro(resposta)) {
            x.SituacaoCadastro.clear();
            x.SituacaoRetorno.clear();
            x.MotivoRetorno = MotivoDoErroCadastro(resposta);
            return;
        }
        const CadastroLido lido = LeCadastroSefaz(resposta);
        x.SituacaoRetorno = lido.cStat;
        x.MotivoRetorno = lido.xMotivo;
    } catch (const Exception &e) {
        // Turns the exception into the same form as a refused lookup. The empty status makes
        // ConsultaCNPJ return -1, and the message appears in its progress line.
        x.SituacaoCadastro.clear();
        x.SituacaoRetorno.clear();
        x.MotivoRetorno = e.message();
    }
}

// Copies one registration over XMLCadastro. Called repeatedly in a loop, it leaves the identity
// fields of the last block passed in.
void TF_SEFAZ::preencheBloco(const CadastroLido::Bloco &b, const QString &cStat)
{
    const TXMLCadastro &d = b.dados;
    XMLCadastro.SituacaoCadastro = d.SituacaoCadastro;
    XMLCadastro.Nome = d.Nome;
    XMLCadastro.Fantasia = d.Fantasia;
    XMLCadastro.CNPJ = d.CNPJ;
    XMLCadastro.IE = d.IE;
    XMLCadastro.RegimeApuracao = d.RegimeApuracao;
    XMLCadastro.CNAE = d.CNAE;
    XMLCadastro.UF = d.UF;
    // Without an address, the address fields and the labels on Panel1 keep what they had.
    if (!b.temEndereco)
        return;
    XMLCadastro.Endereco = d.Endereco;
    XMLCadastro.Numero = d.Numero;
    XMLCadastro.Bairro = d.Bairro;
    XMLCadastro.Cidade = d.Cidade;
    // An empty or "-" city name is replaced by the description found for the block's municipality
    // code within its state.
    if (XMLCadastro.Cidade.trimmed().isEmpty() || XMLCadastro.Cidade.trimmed() == QLatin1String("-"))
        XMLCadastro.Cidade = ValorSQL(SqlCidade, {{"cmun", Variant(b.cMun)}, {"uf", Variant(d.UF)}}).toString();
    // For status 111 the code is reduced to its digits before formatting, so "01.310-100" goes in
    // as "01310100"; for other statuses it goes in as received.
    XMLCadastro.CEP = CepFormatado(cStat == QLatin1String("111") ? SoDigitos(d.CEP) : d.CEP);
    L_nome->SetCaption(XMLCadastro.Nome);
    R_endereco1->setText(XMLCadastro.Endereco + u' ' + XMLCadastro.Numero + u' ' + XMLCadastro.Bairro + u' '
                         + XMLCadastro.Cidade + u'-' + XMLCadastro.UF);
    L_cep->SetCaption(XMLCadastro.CEP);
}

// Returns SEFAZ_ATIVO or SEFAZ_INATIVO for a registration it found, and -1 when there is none or
// the request failed. Status 111 is handled as a single registration and 112 as several.
int TF_SEFAZ::ConsultaCNPJ(const QString &CNPJ, const QString &UF, double CodigoEmpresa)
{
    progresso(QStringLiteral("Incializando variáveis de ambiente"));
    Inicializa(CodigoEmpresa);
    _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    _Documento = CNPJ;
    try {
        TXMLCadastro lido;
        progresso(QStringLiteral("Manager eDoc Consultando Sefaz"));
        consultaRegistro(CNPJ, UF, lido);
        // consultaRegistro fills only the reply's text, status and reason; the registration's own
        // fields come later, from the blocks parsed out of this XML.
        XMLCadastro.XML = lido.XML;
        XMLCadastro.SituacaoRetorno = lido.SituacaoRetorno;
        XMLCadastro.MotivoRetorno = lido.MotivoRetorno;
        progresso(QStringLiteral("Analisando retorno"));
        progresso(QStringLiteral("Retorno: ") + XMLCadastro.SituacaoRetorno + QStringLiteral(" - ") + XMLCadastro.MotivoRetorno);
    } catch (const Exception &) {
        // An empty status matches neither 111 nor 112, so the method runs on to its final -1.
        XMLCadastro.SituacaoRetorno.clear();
        progresso(QStringLiteral("Conexão com eDoc falhou"));
    }
    const CadastroLido todos = LeCadastroSefaz(XMLCadastro.XML);
    if (XMLCadastro.SituacaoRetorno == QLatin1String("111")) {
        // value(0) gives a default block when the reply lists none, where plain indexing would
        // read out of range.
        CadastroLido::Bloco um = todos.blocos.value(0);
        // Forced on so that preencheBloco also fills the address fields, the labels and the city
        // lookup for a reply with no address of its own.
        um.temEndereco = true;
        preencheBloco(um, todos.cStat);
        return XMLCadastro.SituacaoCadastro == QLatin1String("1") ? SEFAZ_ATIVO : SEFAZ_INATIVO;
    }
    if (XMLCadastro.SituacaoRetorno == QLatin1String("112")) {
        // Several registrations: the customer's own, or the first enabled one.
        const QString ieCliente = ValorSQL(SqlInscricaoCliente, {{"cnpj", Variant(CNPJ)}}).toString();
        int resultado = -1;
        // Each block is copied before it is tested, so on return XMLCadastro holds the block that
        // ended the loop. With situations 0, 1, 1 and no match on the customer, it stops at the
        // second with SEFAZ_ATIVO; with 0, 0, 0 it runs through and leaves the third in place.
        for (const CadastroLido::Bloco &b : todos.blocos) {
            preencheBloco(b, todos.cStat);
            resultado = b.dados.SituacaoCadastro == QLatin1String("1") ? SEFAZ_ATIVO : SEFAZ_INATIVO;
            // The customer's registration is accepted even when disabled. The isEmpty test is
            // needed because an empty ieCliente would otherwise match a block without an IE.
            if ((!ieCliente.isEmpty() && SoDigitos(b.dados.IE) == ieCliente) || resultado == SEFAZ_ATIVO)
                return resultado;
        }
        // A value still at -1 means the reply listed no registrations; otherwise all were disabled
        // and none was the customer's.
        return resultado == -1 ? -1 : SEFAZ_INATIVO;
    }
    return -1;
}

// The document, its type and the company must be set before ShowModal, because FormShow and
// cxButton1Click read them from the members. The return value is whatever the last lookup left in
// _Resultado; the button that closes the window does not alter it.
int TF_SEFAZ::ConsultaNovoCNPJ(const QString &CNPJ, double CodigoEmpresa)
{
    _CodigoEmpresa = CodigoEmpresa;
    _Documento = CNPJ;
    _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    // A window closed without a query has no registration to give.
    _Resultado = -1;
    F_SEFAZ = this;
    ShowModal();
    return _Resultado;
}

// Puts the window back to its starting state at each showing: no state chosen, the address panel
// hidden and confirmation disabled until a lookup finds a registration.
void TF_SEFAZ::FormShow(QObject *Sender)
{
    Form::FormShow(Sender);
    LTipoDocumento->SetCaption(NomeDocumento());
    edDocumento->setText(_Documento);
    Panel1->setVisible(false);
    b_confirmar->SetEnabled(false);
    cmbUF->SetItemIndex(-1);
    LProgresso->SetCaption(QStringLiteral("Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\"."));
    adjustSize();
}

void TF_SEFAZ::cxButton1Click(QObject *)
{
    if (cmbUF->ItemIndex() < 0)
        return;
    _Resultado = ConsultaCNPJ(_Documento, cmbUF->Text(), _CodigoEmpresa);
    if (_Resultado == SEFAZ_ATIVO || _Resultado == SEFAZ_INATIVO) {
        progresso(QStringLiteral("Validando CEP..."));
        // An earlier lookup in the same showing may have disabled this choice, so it is enabled
        // and emptied before the new check.
        R_endereco2->setEnabled(true);
        R_endereco2->setText(QString());
        if (!XMLCadastro.CEP.isEmpty()) {
            // The outcome of this check replaces the registration's code in _Resultado.
            // SEFAZ_INATIVO therefore remains only when the registration gave no CEP.
            switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
            case CEP_ENCONTRADO: {
                const TDadosCEP &c = _F_CEP->Dados;
                LProgresso->SetCaption(QStringLiteral("Escolha o endereço e clique em \"Confirmar\"."));
                R_endereco2->setText(c.Endereco + u' ' + c.Bairro + u' ' + c.Municipio + u'-' + c.UF);
                _Resultado = SEFAZ_ATIVO;
                break;
            }
            case CEP_NAO_ENCONTRADO:
                LProgresso->SetCaption(QStringLiteral("CEP não encontrado!"));
                R_endereco2->setText(QStringLiteral("CEP não encontrado!"));
                // With this choice disabled, the address from the registration is the one left to
                // confirm.
                R_endereco2->setEnabled(false);
                _Resultado = SEFAZ_CEP_NAO_ENCONTRADO;
                break;
            default:
                LProgresso->SetCaption(QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão "
                                                      "com a Internet e tente consultar novamente."));
                // This code is missing from the list tested below, so a failed postal-code service
                // leads to the question about a new lookup and not to confirmation.
                _Resultado = SEFAZ_FALHA_CEP;
                break;
            }
        }
    }
    // These three codes open the address choice, with the registration's address preselected. The
    // others, -1 and SEFAZ_FALHA_CEP, go on to the question.
    if (_Resultado == SEFAZ_ATIVO || _Resultado == SEFAZ_INATIVO || _Resultado == SEFAZ_CEP_NAO_ENCONTRADO) {
        Panel1->setVisible(true);
        R_endereco1->setChecked(true);
        b_confirmar->SetEnabled(true);
        adjustSize();
        return;
    }
    // Yes leaves the window open at the state field for another try; No closes it as cancelled.
    if (Dialogs::MessageDlg(QStringLiteral("Deseja efetuar nova consulta?"), MsgDlgType::Confirmation, mbYesNo) == ModalResult::Yes) {
        cmbUF->setFocus();
        return;
    }
    SetModalResult(ModalResult::Cancel);
}

void TF_SEFAZ::b_confirmarClick(QObject *)
{
    // If the registration's address was chosen, XMLCadastro already holds it and nothing is
    // copied.
    if (R_endereco2->isChecked() && R_endereco2->isEnabled()) {
        // _F_CEP still holds the result of the lookup made in cxButton1Click, so it is not asked
        // again.
        const TDadosCEP &c = _F_CEP->Dados;
        XMLCadastro.Endereco = c.Endereco;
        XMLCadastro.Bairro = c.Bairro;
        XMLCadastro.Cidade = c.Municipio;
        XMLCadastro.UF = c.UF;
        // The number belongs to the address being replaced, so it is emptied and the caller
        // receives none. The CEP is kept, as this address was found by it.
        XMLCadastro.Numero.clear();
    }
    SetModalResult(ModalResult::OK);
}

} // namespace U_SEFAZ
