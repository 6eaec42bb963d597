/*
 * Copies collection titles field by field, turns a title into its 44-digit bar code and keeps an
 * owning list of titles. Copying runs down the model: a title's Assign calls those of its parties,
 * which call those of their address, account and bank. The title's operations take the bank code
 * from the assignor's account, look up the plug-in for it and leave bank-specific digits to that
 * plug-in, so the account's bank must be set first. CodigoBarra checks every piece before
 * assembling the digits, and a bank with no plug-in ends in an Exception.
 */
#include "boleto/engine/bolCobranca.h"

#include "boleto/engine/bolRegras.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

namespace
{

// The account's bank code fitted to three digits ("000" when empty): the
// stored code itself when it is already fitted, else the fitted copy kept in
// AAjustado.
QStringView codigoBanco(const TbolTitulo &t, QString &AAjustado)
{
    // The returned view owns no text: it points into the title or into AAjustado, so both must
    // outlive it and stay unchanged while it is used.
    const QString &codigo = t.Cedente.ContaBancaria.Banco.Codigo();
    if (codigo.size() == 3)
        return codigo;
    AAjustado = F(codigo, 3);
    return AAjustado;
}

// The plug-in of the title's bank; the caller's message when none serves it.
const TbolBancoPlugin &pluginDoTitulo(QStringView codigo)
{
    const TbolBancoPlugin *p = FindBanco(codigo);
    if (!p)
        throw Exception(
            QStringLiteral("Os boletos para o banco %1 não estão disponíveis").arg(codigo.toString()));
    return *p;
}

QString valorTexto(Currency v)
{
    // Serves only the refusal message in CodigoBarra; the bar code takes its digits from the whole
    // cents.
    return FormatCurr(QStringLiteral("#,##0.00"), v);
}

} // namespace

// ---------------------------------------------------------------------------
// Copy rules

void TbolEndereco::Assign(const TbolEndereco &AEndereco)
{
    Rua = AEndereco.Rua;
    Numero = AEndereco.Numero;
    Complemento = AEndereco.Complemento;
    Bairro = AEndereco.Bairro;
    Cidade = AEndereco.Cidade;
    Estado = AEndereco.Estado;
    CEP = AEndereco.CEP;
    EMail = AEndereco.EMail;
}

void TbolBanco::Assign(const TbolBanco &ABanco)
{
    SetCodigo(ABanco.Codigo());
}

void TbolBanco::SetCodigo(const QString &ACodigo)
{
    // The fitted copy is made before codigo_ is written, so ACodigo may be a reference to codigo_
    // itself.
    const QString codigo = F(ACodigo, 3);
    // Storing "000" as empty leaves one form for "no bank", which Digito tests for and codigoBanco
    // turns back into "000".
    codigo_ = codigo == u"000" ? QString() : codigo;
}

QString TbolBanco::Digito() const
{
    // For "341" the weights 2, 3, 4 from the right give 2 + 12 + 12 = 26, remainder 4, digit 7.
    return codigo_.isEmpty() ? QString() : DigitoModulo11(codigo_, 9);
}

QString TbolBanco::Nome() const
{
    // An empty code is looked up, and named in the message, as "000".
    const QString codigo = F(codigo_, 3);
    const TbolBancoPlugin *p = FindBanco(codigo);
    if (!p)
        throw Exception(QStringLiteral("O banco %1 não está disponível").arg(codigo));
    return p->GetNomeBanco();
}

void TbolContaBancaria::Assign(const TbolContaBancaria &AContaBancaria)
{
    Banco.Assign(AContaBancaria.Banco);
    CodigoAgencia = AContaBancaria.CodigoAgencia;
    DigitoAgencia = AContaBancaria.DigitoAgencia;
    PostoAgencia = AContaBancaria.PostoAgencia;
    NumeroConta = AContaBancaria.NumeroConta;
    DigitoConta = AContaBancaria.DigitoConta;
    NomeCliente = AContaBancaria.NomeCliente;
    TipoConta = AContaBancaria.TipoConta;
    UsoBanco = AContaBancaria.UsoBanco;
    TipoContrato = AContaBancaria.TipoContrato;
    NumeroContrato = AContaBancaria.NumeroContrato;
    DigitoContrato = AContaBancaria.DigitoContrato;
}

void TbolPessoa::Assign(const TbolPessoa &APessoa)
{
    TipoInscricao = APessoa.TipoInscricao;
    NumeroCPFCGC = APessoa.NumeroCPFCGC;
    Nome = APessoa.Nome;
    EnderecoCedente = APessoa.EnderecoCedente;
    RazaoSocial = APessoa.RazaoSocial;
    Endereco.Assign(APessoa.Endereco);
    ContaBancaria.Assign(APessoa.ContaBancaria);
}

void TbolCedente::Assign(const TbolCedente &ACedente)
{
    // The qualifier is needed: a plain Assign would call this same method without end. Assign is
    // not virtual, so calling it through a TbolPessoa reference copies only the person's part.
    TbolPessoa::Assign(ACedente);
    CodigoConvenio = ACedente.CodigoConvenio;
    CodigoCedente = ACedente.CodigoCedente;
    DigitoCodigoCedente = ACedente.DigitoCodigoCedente;
    LinhaDigitavelRecibPagador = ACedente.LinhaDigitavelRecibPagador;
    Cedente7posicoes = ACedente.Cedente7posicoes;
}

void TbolTitulo::Assign(const TbolTitulo &ATitulo)
{
    // Each member is listed by hand below because the class has no copy assignment; a new field is
    // silently left out of copies until it is added here.
    if (&ATitulo == this)
        return;
    OcorrenciaOriginal = ATitulo.OcorrenciaOriginal;
    TipoOcorrencia = ATitulo.TipoOcorrencia;
    MotivoRejeicaoComando = ATitulo.MotivoRejeicaoComando;
    Cedente.Assign(ATitulo.Cedente);
    Sacado.Assign(ATitulo.Sacado);
    SacadoAvalista.Assign(ATitulo.SacadoAvalista);
    LocalPagamento = ATitulo.LocalPagamento;
    SeuNumero = ATitulo.SeuNumero;
    NossoNumero = ATitulo.NossoNumero;
    NumeroDocumento = ATitulo.NumeroDocumento;
    Carteira = ATitulo.Carteira;
    AceiteDocumento = ATitulo.AceiteDocumento;
    ImprimeComprovanteEntrega = ATitulo.ImprimeComprovanteEntrega;
    ImprimeFichaRegistro = ATitulo.ImprimeFichaRegistro;
    EspecieDocumento = ATitulo.EspecieDocumento;
    DataProcessamento = ATitulo.DataProcessamento;
    DataDocumento = ATitulo.DataDocumento;
    DataVencimento = ATitulo.DataVencimento;
    DataOcorrencia = ATitulo.DataOcorrencia;
    DataCredito = ATitulo.DataCredito;
    DataAbatimento = ATitulo.DataAbatimento;
    DataDesconto = ATitulo.DataDesconto;
    DataMoraJuros = ATitulo.DataMoraJuros;
    DataProtesto = ATitulo.DataProtesto;
    DataBaixa = ATitulo.DataBaixa;
    ValorDocumento = ATitulo.ValorDocumento;
    ValorDespesaCobranca = ATitulo.ValorDespesaCobranca;
    ValorAbatimento = ATitulo.ValorAbatimento;
    ValorDesconto = ATitulo.ValorDesconto;
    ValorMoraJuros = ATitulo.ValorMoraJuros;
    ValorIOF = ATitulo.ValorIOF;
    ValorOutrasDespesas = ATitulo.ValorOutrasDespesas;
    ValorOutrosCreditos = ATitulo.ValorOutrosCreditos;
    DescontoAbatimento = ATitulo.DescontoAbatimento;
    ValorCobrado = ATitulo.ValorCobrado;
    Instrucoes = ATitulo.Instrucoes;
    EmissaoBoleto = ATitulo.EmissaoBoleto;
    Parcela = ATitulo.Parcela;
    TipoIdentificadorBoleto = ATitulo.TipoIdentificadorBoleto;
    CobrancaRegistrada = ATitulo.CobrancaRegistrada;
    GeraObsevacaoPadraoVariaveis = ATitulo.GeraObsevacaoPadraoVariaveis;
}

// ---------------------------------------------------------------------------
// Title operations

TbolCobCodBar TbolTitulo::CodigoBarra()
{
    QString ajustado;
    // The view may point into ajustado, which is therefore declared first and lives to the end of
    // the method.
    const QStringView banco = codigoBanco(*this, ajustado);
    const TbolBancoPlugin &plugin = pluginDoTitulo(banco);

    const int fator = FatorVencimentoNumero(DataVencimento);
    const std::int64_t centavos = ValorDocumento.toCents();
    // The upper limit is ten nines in cents; a larger amount would lose its leading digits in the
    // loop below.
    if (centavos < 0 || centavos > 9999999999LL)
        throw Exception(QStringLiteral("O valor do documento %1 não cabe no código de barras (de 0,00 a "
                                       "99.999.999,99): o código de barras não pode ser gerado.")
                            .arg(valorTexto(ValorDocumento)));

    const QString campoLivre = plugin.GetCampoLivreCodigoBarra(*this);
    // The buffer has room for 3 + 1 + 4 + 10 + 25 = 43 characters, so a longer field would write
    // past its end and a shorter one would leave positions unfilled.
    if (campoLivre.size() != 25)
        throw Exception(QStringLiteral("O campo livre do código de barras do banco %1 tem %2 posições em vez "
                                       "de 25: confira agência, conta e códigos do cedente.")
                            .arg(banco.toString())
                            .arg(campoLivre.size()));
    // Set only after the checks above, so a call that throws before this point leaves the earlier
    // key in place.
    ChaveASBACE = banco == u"021" ? campoLivre : QString();

    // Bank, currency "9", factor, amount and free field: the 43 positions the
    // general digit is computed over; it then goes in as position 5.
    QChar s[43];
    QChar *p = s;
    for (int i = 0; i < 3; ++i)
        *p++ = banco.at(i);
    *p++ = u'9';
    // Filled from the last digit backwards, which supplies the leading zeros: 1313 gives "1313"
    // and 0 gives "0000".
    for (int i = 3, f = fator; i >= 0; --i, f /= 10)
        p[i] = Dig(f % 10);
    p += 4;
    std::int64_t c = centavos;
    // Same method over ten positions: 150,00 is 15000 cents and gives "0000015000".
    for (int i = 9; i >= 0; --i, c /= 10)
        p[i] = Dig(int(c % 10));
    p += 10;
    for (QChar ch : campoLivre)
        *p++ = ch;

    // Modulo 11 with weights 2 to 9; remainders 0, 1 and 10 give 1.
    const int d = M11(QStringView(s, 43), 9);

    QChar codigo[44];
    std::copy(s, s + 4, codigo);
    // The general digit is never 0 here. It goes after the bank and currency, and the other 39
    // positions move one place right.
    codigo[4] = Dig(d == 0 ? 1 : d);
    std::copy(s + 4, s + 43, codigo + 5);
    TbolCobCodBar cb;
    cb.Codigo = QString(codigo, 44);
    return cb;
}

QString TbolTitulo::CalcularDigitoNossoNumero() const
{
    QString ajustado;
    return pluginDoTitulo(codigoBanco(*this, ajustado)).CalcularDigitoNossoNumero(*this);
}

QString TbolTitulo::ModuloHsbc(const QString &Valor1, const QString &Valor2, const QString &Valor3) const
{
    // The values are added as numbers, not joined: "10", "20" and "5" give "35".
    return FloatToStr(StrToFloat(Valor1) + StrToFloat(Valor2) + StrToFloat(Valor3));
}

// ---------------------------------------------------------------------------
// Title list

void TbolTituloList::checkIndex(int Index, int Limit) const
{
    // Limit is itself allowed: Insert passes Count() so that it can append, the others Count() -
    // 1, which is -1 on an empty list and refuses every index.
    if (Index < 0 || Index > Limit)
        throw Exception(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index));
}

int TbolTituloList::Add(const TbolTitulo &ATitulo)
{
    // The copy is a plain TbolTitulo even when ATitulo is of a derived class, so FindInstanceOf
    // will not find it as that class. Its ChaveASBACE starts empty.
    auto copia = std::make_unique<TbolTitulo>();
    copia->Assign(ATitulo);
    itens_.push_back(std::move(copia));
    return Count() - 1;
}

void TbolTituloList::Insert(int Index, std::unique_ptr<TbolTitulo> ATitulo)
{
    // The list already owns the argument's fate: when the index is refused, the title passed in is
    // freed as the exception leaves.
    checkIndex(Index, Count());
    itens_.insert(itens_.begin() + Index, std::move(ATitulo));
}

void TbolTituloList::SetItem(int Index, std::unique_ptr<TbolTitulo> ATitulo)
{
    checkIndex(Index, Count() - 1);
    // Two owners hold the same title here; moving one into the other would free it and leave the
    // list pointing at freed memory.
    if (itens_[size_t(Index)].get() == ATitulo.get()) {
        (void)ATitulo.release(); // the same object: it stays where it is
        return;
    }
    // Frees the title that was here, so references obtained from GetItem for it end with this
    // line.
    itens_[size_t(Index)] = std::move(ATitulo);
}

TbolTitulo &TbolTituloList::GetItem(int Index) const
{
    checkIndex(Index, Count() - 1);
    // Titles are held by pointer, so this reference survives insertions and removals of other
    // titles.
    return *itens_[size_t(Index)];
}

int TbolTituloList::IndexOf(const TbolTitulo *ATitulo) const
{
    // Compares addresses, not contents: the title given to Add is not found, because the list
    // holds its copy.
    for (int i = 0; i < Count(); ++i)
        if (itens_[size_t(i)].get() == ATitulo)
            return i;
    return -1;
}

int TbolTituloList::Remove(const TbolTitulo *ATitulo)
{
    const int i = IndexOf(ATitulo);
    // Erasing frees the title, so ATitulo must not be used afterwards if it was found; later
    // titles move down one index.
    if (i >= 0)
        itens_.erase(itens_.begin() + i);
    return i;
}
