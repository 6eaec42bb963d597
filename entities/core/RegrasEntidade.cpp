/*
 * Turns the configuration row into a plain struct and applies it to an entity's person type,
 * document, phones, address and e-mails. LeConfigEntidade fills TConfigEntidade, which the layout
 * and the document check take as an argument; the phone and billing e-mail rules receive single
 * values instead. The functions keep no state and show nothing: a refusal travels back as a
 * TRecusa holding the message, its box and the column to focus, and the caller acts on it.
 */
#include "entities/core/RegrasEntidade.h"

#include "foundation/U_KAVRO.h"

#include <cmath>

// LeConfigEntidade reads these columns by name, so a column it starts to read must be added here
// too.
const char *const SQL_CONFIG_ENTIDADE = R"(SELECT /*PRG#4370*/ CODIGO_PAIS_EMPRESA,
       NOMENCLATURA_REGISTRO_EXTERIOR,
       VALIDA_RUC_REGISTRO_EXTERIOR,
       EXTERIOR_NOMENCLATURA_FISICA,
       EXTERIOR_MASCARA_PESSOA_FISICA,
       EXTERIOR_MASCARA_PESSOA_JURID,
       MASCARA_CNPJ,
       MASCARA_CPF,
       UTILIZA_WEBSERVICE_CEP,
       UTILIZA_TELEMARKETING,
       OBRIGATORIEDADE_TELEFONE,
       ENTIDADE_INICIO_VALIDA_EMAIL,
       ANALISE_CREDITO_TERCEIROS,
       VALIDAR_CNPJ_CPF,
       VALIDAR_INSCRICAO_ESTADUAL,
       APROVACAO_LIMITE_CREDITO,
       VALIDAR_ENDERECO_CLIENTE,
       UTILIZA_FOLHA_PAGAMENTO,
       UTILIZA_CONTROLE_CNPJ_TEMP
  FROM KAVRO.CONFIG_KAVRO)";

namespace {

// A null flag reads as 0, which leaves an option that is tested against 1 switched off.
int inteiro(const DataSet &c, const char *coluna)
{
    const Field &f = c.FieldByName(QString::fromLatin1(coluna));
    return f.IsNull() ? 0 : f.AsInteger();
}

QString texto(const DataSet &c, const char *coluna)
{
    return c.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// Strips the mask, so "123.456.789-09" gives "12345678909"; text without digits gives an empty
// string.
QString digitos(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

// Reads the dataset's current row. A closed or empty dataset is no error: the struct's defaults
// come back, meaning a company in Brazil with the numeric options at 0, so VerificaDocumento then
// accepts any document.
TConfigEntidade LeConfigEntidade(const DataSet &c)
{
    TConfigEntidade k;
    if (!c.Active() || c.IsEmpty())
        return k;
    const Field &pais = c.FieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    // Null must become Brazil here and not go through inteiro: a 0 would differ from 55 and make
    // EmpresaNoExterior true.
    k.CodigoPaisEmpresa = pais.IsNull() ? CODIGO_PAIS_BRASIL : pais.AsInteger();
    k.NomenclaturaRegistroExterior = texto(c, "NOMENCLATURA_REGISTRO_EXTERIOR");
    k.ExteriorNomenclaturaFisica = texto(c, "EXTERIOR_NOMENCLATURA_FISICA");
    k.ExteriorMascaraPessoaJurid = texto(c, "EXTERIOR_MASCARA_PESSOA_JURID");
    k.ExteriorMascaraPessoaFisica = texto(c, "EXTERIOR_MASCARA_PESSOA_FISICA");
    k.ValidaRucRegistroExterior = inteiro(c, "VALIDA_RUC_REGISTRO_EXTERIOR");
    k.MascaraCNPJ = texto(c, "MASCARA_CNPJ");
    k.MascaraCPF = texto(c, "MASCARA_CPF");
    k.UtilizaWebserviceCep = inteiro(c, "UTILIZA_WEBSERVICE_CEP");
    k.UtilizaTelemarketing = inteiro(c, "UTILIZA_TELEMARKETING");
    k.ObrigatoriedadeTelefone = inteiro(c, "OBRIGATORIEDADE_TELEFONE");
    // Kept as a Variant so that null survives; ExigeEmailFaturamento takes null as "no start date,
    // no requirement".
    k.EntidadeInicioValidaEmail = c.FieldByName(QStringLiteral("ENTIDADE_INICIO_VALIDA_EMAIL")).Value();
    k.AnaliseCreditoTerceiros = inteiro(c, "ANALISE_CREDITO_TERCEIROS");
    k.ValidarCnpjCpf = inteiro(c, "VALIDAR_CNPJ_CPF");
    k.ValidarInscricaoEstadual = inteiro(c, "VALIDAR_INSCRICAO_ESTADUAL");
    k.AprovacaoLimiteCredito = inteiro(c, "APROVACAO_LIMITE_CREDITO");
    k.ValidarEnderecoCliente = inteiro(c, "VALIDAR_ENDERECO_CLIENTE");
    k.UtilizaFolhaPagamento = inteiro(c, "UTILIZA_FOLHA_PAGAMENTO");
    k.UtilizaControleCnpjTemp = inteiro(c, "UTILIZA_CONTROLE_CNPJ_TEMP");
    return k;
}

// Starts from the defaults of TLayoutTipoPessoa and sets what differs per type. Any type other
// than 'J' and 'F' gets the foreign layout, which has no document mask and leaves the country
// enabled.
TLayoutTipoPessoa LayoutTipoPessoa(QChar Tipo, const TConfigEntidade &Config)
{
    const bool exterior = Config.EmpresaNoExterior();
    // Captions left empty in the configuration fall back to the Brazilian ones; masks have no such
    // fallback, and an empty one means no mask.
    auto ouPadrao = [](const QString &v, const char *padrao) { return v.isEmpty() ? QString::fromUtf8(padrao) : v; };
    TLayoutTipoPessoa l;
    if (Tipo == u'J') {
        l.PainelEmpresa = true;
        l.AlturaDadosAdicionais = 123;
        l.PesquisaDocumento = exterior;
        l.MascaraDocumento = exterior ? Config.ExteriorMascaraPessoaJurid : Config.MascaraCNPJ;
        l.RotuloDocumento = exterior ? ouPadrao(Config.NomenclaturaRegistroExterior, "CNPJ") : QStringLiteral("CNPJ");
        l.RotuloNome = exterior ? QStringLiteral("Nome") : QStringLiteral("Razão Social");
        l.Pais = exterior ? EstadoPais::Habilitado : EstadoPais::HabilitadoSemCodigo;
    } else if (Tipo == u'F') {
        l.PesquisaDocumento = true;
        l.MascaraDocumento = exterior ? Config.ExteriorMascaraPessoaFisica : Config.MascaraCPF;
        l.RotuloDocumento = exterior ? ouPadrao(Config.ExteriorNomenclaturaFisica, "CPF") : QStringLiteral("CPF");
        l.RotuloNome = QStringLiteral("Nome");
        l.Pais = exterior ? EstadoPais::Habilitado : EstadoPais::HabilitadoSemCodigo;
        l.LinhaRG = true;
    } else {
        l.PesquisaDocumento = true;
        l.RotuloDocumento = QStringLiteral("NºDocumento");
        l.RotuloNome = QStringLiteral("Nome");
        l.CidadeUFHabilitadas = true;
        l.Cep = false;
        l.Complemento = true;
    }
    return l;
}

int IndiceTipoPessoa(const QString &Tipo)
{
    if (Tipo == QLatin1String("J"))
        return 0;
    if (Tipo == QLatin1String("F"))
        return 1;
    if (Tipo == QLatin1String("E"))
        return 2;
    return -1;
}

// The order must mirror IndiceTipoPessoa. Its -1 for an unknown type falls outside the range and
// comes back as an empty string.
QString TipoPessoaDoIndice(int Indice)
{
    static const char *const tipos[] = {"J", "F", "E"};
    return Indice >= 0 && Indice < 3 ? QString::fromLatin1(tipos[Indice]) : QString();
}

bool DocumentoDeDigitosRepetidos(QChar Tipo, const QString &Documento)
{
    const QString d = digitos(Documento);
    if (Tipo == u'F')
        return d.size() == 11 && d.count(d.front()) == d.size();
    return d == QLatin1String("99999999999999");
}

bool DocumentoInformado(const QString &Texto)
{
    return !Texto.trimmed().isEmpty() && !digitos(Texto).isEmpty();
}

// With the check switched on, a good document returns the default result, accepted and without a
// message. CnpjValido is called for legal persons alone and must then hold a function.
TVerificacaoDocumento VerificaDocumento(QChar Tipo, const QString &Documento, bool DocumentoTemporario,
                                        const TConfigEntidade &Config,
                                        const std::function<bool(const QString &)> &CnpjValido)
{
    TVerificacaoDocumento r;
    // A document already marked temporary is not checked again, so a record let through once can
    // be saved later.
    if (Config.ValidarCnpjCpf != 1 || DocumentoTemporario || Tipo == u'E' || Config.EmpresaNoExterior())
        return r;
    const bool natural = Tipo == u'F';
    const bool digitosConferem = natural ? ValidaCPF(Documento) : CnpjValido(Documento);
    const bool repetido = DocumentoDeDigitosRepetidos(Tipo, Documento);
    if (digitosConferem && !repetido)
        return r;
    const QString campo = QStringLiteral("CPF_CNPJ");
    r.Mensagem = natural ? TRecusa{QString::fromUtf8(TextosEntidade::CPFInvalido), MsgDlgType::Error, campo, {}}
                         : TRecusa{QString::fromUtf8(TextosEntidade::CNPJInvalido), MsgDlgType::Information, campo, {}};
    // A CPF of one repeated digit passes the check digits: it is refused, and
    // never let through as a temporary document either.
    if (natural && digitosConferem) {
        r.Aceito = false;
        return r;
    }
    // With the control at 1, a CPF with wrong check digits is accepted and marked temporary, its
    // message still set as a warning; with 0 or 2 it is refused. Callers must therefore decide by
    // Aceito, not by the presence of Mensagem.
    r.Aceito = Config.UtilizaControleCnpjTemp == 1;
    r.MarcaTemporario = r.Aceito;
    return r;
}

std::optional<TRecusa> VerificaTelefone(int Modo, const QString &Texto, QChar Tipo, bool UtilizaTelemarketing)
{
    const QString nome = EscolheValor(Tipo == u'T', QStringLiteral("Telefone"),
                                      EscolheValor(Tipo == u'F', QStringLiteral("FAX"), QStringLiteral("Celular")))
                             .toString();
    // Stays empty for a phone under telemarketing, so the refusal then names no field to focus.
    QString campo;
    if (Tipo == u'T' && !UtilizaTelemarketing)
        campo = QStringLiteral("FONE");
    else if (Tipo == u'F')
        campo = QStringLiteral("FAX");
    else if (Tipo == u'C')
        campo = QStringLiteral("CELULAR");
    // Counts characters, not digits, so mask characters count too. Passing this test also
    // guarantees that front() below has a character to read.
    if (Texto.size() < 8) {
        const QString m = Modo == 0 ? QStringLiteral("Campo ") + nome + QStringLiteral(", obrigatório ter no mínimo 8 dígitos!")
                                    : QStringLiteral("Campo Telefone, obrigatório ter no mínimo 8 dígitos!");
        return TRecusa{m, MsgDlgType::Warning, campo, {}};
    }
    if (Modo == 0 || UtilizaTelemarketing) {
        // Counts how often the first character occurs: "3333-3333" has eight 3s and is refused,
        // "3333-3334" has seven and passes.
        if (Texto.count(Texto.front()) > 7)
            return TRecusa{QStringLiteral("Número de ") + nome + QStringLiteral(" Inválido!"), MsgDlgType::Warning, campo, {}};
    }
    return std::nullopt;
}

QString EnderecoSemPontosEBrancos(const QString &Endereco)
{
    QString e = Endereco;
    e.remove(u'.');
    e.remove(u' ');
    return e;
}

// "R. A 1" shrinks to "RA1", three characters, and is incomplete; "R. A 12" gives "RA12" and is
// enough.
bool EnderecoCompleto(const QString &Endereco)
{
    return EnderecoSemPontosEBrancos(Endereco).size() > 3;
}

std::optional<TRecusa> VerificaLinhaEmail(const QString &Tipo, const Variant &Email)
{
    if (Email.isNull())
        return TRecusa{QStringLiteral("O campo E-Mail está vazio! Não é possível Gravar!"), MsgDlgType::Error, QStringLiteral("EMAIL"), {}};
    const QString email = Email.toString().trimmed();
    // The ban on separators applies to type "FA"; for other types ValidaEmail alone decides.
    if (Tipo == QLatin1String("FA") && (email.contains(u';') || email.contains(u',')))
        return TRecusa{QStringLiteral("Atenção!\nSomente é possível adicionar um email por vez. Por favor, verifique!"),
                       MsgDlgType::Error, QStringLiteral("EMAIL"), {}};
    if (!ValidaEmail(Email.toString()))
        return TRecusa{QString::fromUtf8(TextosEntidade::EmailInvalido), MsgDlgType::Error, QStringLiteral("EMAIL"), {}};
    return std::nullopt;
}

bool ExigeEmailFaturamento(const Variant &Inicio, const Variant &DataCadastro, bool Cliente)
{
    if (!Cliente || Inicio.isNull())
        return false;
    // A row without a creation date is one being made now.
    if (DataCadastro.isNull())
        return true;
    // Rounding both down drops the time of day: a start of 45000.6 and a creation at 45000.3 both
    // give 45000, so a customer created earlier on the starting day is included.
    return std::floor(DataCadastro.toDateTime().value()) >= std::floor(Inicio.toDateTime().value());
}

// Both lookups below walk this table and return the first match, so codes and descriptions must
// stay unique.
const TTipoTelefone TIPOS_TELEFONE[7] = {{"PR", "Principal"}, {"CO", "Comercial"}, {"RS", "Residencial"},
                                         {"CE", "Celular"},   {"OU", "Outros"},    {"RC", "Recado"},
                                         {"FX", "Fax"}};

// The comparison is exact, including case: "Celular" gives "CE", "celular" gives an empty string.
QString CodigoTipoTelefone(const QString &Descricao)
{
    for (const TTipoTelefone &t : TIPOS_TELEFONE)
        if (Descricao == QString::fromUtf8(t.Descricao))
            return QString::fromLatin1(t.Codigo);
    return {};
}

QString DescricaoTipoTelefone(const QString &Codigo)
{
    for (const TTipoTelefone &t : TIPOS_TELEFONE)
        if (Codigo == QLatin1String(t.Codigo))
            return QString::fromUtf8(t.Descricao);
    return {};
}
