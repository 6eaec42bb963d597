/*
 * Checks typed payment codes and breaks them into values, for bank slips and for bills and taxes.
 * A slip's digitable line is first rearranged into its bar code, so both forms end at the same
 * general-digit check; its text is then cut by layout rows read from the database and written to
 * the record through an interface. A bill's code takes its modulus from its own third digit, and
 * that modulus serves the general digit and the block digits alike. Failures come back as message
 * texts, and an empty text means accepted.
 */
#include "payables/CodigoBarrasBoleto.h"

#include "foundation/Rotinas.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"

#include <algorithm>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// A digit character as a number; anything else reads as 0.
int digito(QChar c) { return c.isDigit() ? c.digitValue() : 0; }

} // namespace

// --- Bank slips -----------------------------------------------------------------

void ConverteLinhaDigitavelCodigoBarra(const QString &Linha, QString &CodigoBarra)
{
    // mid() counts from 0, so the skipped indexes 9, 20 and 31 are the field digits at positions
    // 10, 21 and 32. The lengths 3+1+1+14+5+10+10 make 44. A shorter line gives a shorter code
    // without any error here.
    CodigoBarra = Linha.mid(0, 3) + Linha.mid(3, 1) + Linha.mid(32, 1) + Linha.mid(33, 14) + Linha.mid(4, 5) +
                  Linha.mid(10, 10) + Linha.mid(21, 10);
}

QString ConverteLinhaDigitavelCodigoBarra(const QString &Linha)
{
    QString codigo;
    ConverteLinhaDigitavelCodigoBarra(Linha, codigo);
    return codigo;
}

QString ChecaCodigoBoleto(const QString &Texto, bool LinhaDigitavel)
{
    // A letter or a blank makes a code whose digits cannot be right: it is
    // refused as one whose check digits fail.
    const bool soDigitos = std::all_of(Texto.begin(), Texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (LinhaDigitavel) {
        // Only an excess is reported as a wrong count; a text of up to 47 characters goes on to
        // the digit checks.
        if (Texto.size() >= 48)
            return S("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!");
        // The field digits leave the general digit, the due-date factor and the
        // value (positions 33-47) unchecked: the general digit of the bar code the
        // line stands for covers them, so a mistyped value is refused too.
        if (!soDigitos || !ValidaLinhaDigitavel(Texto) || !ValidaCodigoBarras(ConverteLinhaDigitavelCodigoBarra(Texto)))
            return S("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!");
        return {};
    }
    if (Texto.size() > 44)
        return S("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
    if (!soDigitos || !ValidaCodigoBarras(Texto))
        return S("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!");
    return {};
}

std::vector<PecaLeiaute> PecasDoTipoCodBar(double IdTipoCodBar, int Tipo)
{
    Query q(QStringLiteral("Data_Base"));
    // The order matters beyond display: DivideCodigoBoleto joins pieces that share a column in the
    // order they come.
    q.SQL.SetText(S(R"(SELECT NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO
  FROM KAVRO_FIN.V_CONFIG_BOLETO
 WHERE ID_TIPO_CODBAR = :Id_Tipo_CodBar
   AND TIPO = :Tipo
 ORDER BY ORDEM, SEQUENCIAL_CONFIG_BOLETO)"));
    q.ParamByName(QStringLiteral("Id_Tipo_CodBar")).SetAsFloat(IdTipoCodBar);
    q.ParamByName(QStringLiteral("Tipo")).SetAsInteger(Tipo);
    q.Open();
    std::vector<PecaLeiaute> pecas;
    // Fields are read by index, so the SELECT must keep the member order of PecaLeiaute.
    for (q.First(); !q.Eof(); q.Next())
        pecas.push_back({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsInteger(), q.Fields(3).AsInteger()});
    return pecas;
}

std::vector<PecaLeiaute> CamposDoTipoCodBar(double IdTipoCodBar, int Tipo)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(R"(SELECT DESCRICAO, NOME_CAMPO
  FROM KAVRO_FIN.V_CONFIG_BOLETO
 WHERE COALESCE(ID_TIPO_CODBAR, 0) = :Id_Tipo_CodBar
   AND TIPO = :Tipo
 GROUP BY DESCRICAO, NOME_CAMPO
 ORDER BY MIN(ORDEM), MIN(SEQUENCIAL_CONFIG_BOLETO))"));
    q.ParamByName(QStringLiteral("Id_Tipo_CodBar")).SetAsFloat(IdTipoCodBar);
    q.ParamByName(QStringLiteral("Tipo")).SetAsInteger(Tipo);
    q.Open();
    std::vector<PecaLeiaute> campos;
    // This SELECT puts DESCRICAO first, hence the swapped indexes. Posicao and Tamanho stay 0, so
    // these entries serve the grid and not the split.
    for (q.First(); !q.Eof(); q.Next())
        campos.push_back({q.Fields(1).AsString(), q.Fields(0).AsString()});
    return campos;
}

int PosicaoMaxima(const std::vector<PecaLeiaute> &Pecas)
{
    int maxima = 0;
    // Positions count from 1: a piece at position 5 with 3 characters ends at 5 + 3 - 1 = 7. No
    // pieces gives 0.
    for (const PecaLeiaute &p : Pecas)
        maxima = std::max(maxima, p.Posicao + p.Tamanho - 1);
    return maxima;
}

QString MensagemCodigoInsuficiente(int PosicaoMaxima, int Tamanho)
{
    return S("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
             "Existem campos parametrizados que vão até a posição ") +
           QString::number(PosicaoMaxima) + S(" e o código de barras informado possui apenas ") +
           QString::number(Tamanho) + S(" posições.");
}

QString DivideCodigoBoleto(const QString &Texto, const std::vector<PecaLeiaute> &Pecas, RegistroCodigoBarra &Registro)
{
    // Without a layout nothing is written and no message is given.
    if (Pecas.empty())
        return {};
    const int maxima = PosicaoMaxima(Pecas);
    // Tested before the first write, so a refused text leaves the record as it was.
    if (Texto.size() < maxima)
        return MensagemCodigoInsuficiente(maxima, int(Texto.size()));

    // All columns are emptied in a pass of their own because the next loop takes a null column as
    // one not yet filled. Emptying inside that loop would erase the first piece of a column named
    // twice.
    for (const PecaLeiaute &p : Pecas)
        Registro.Grava(p.NomeCampo, QVariant());
    for (const PecaLeiaute &p : Pecas) {
        const QString peca = Texto.mid(p.Posicao - 1, p.Tamanho);
        if (Registro.Nulo(p.NomeCampo)) {
            // The last two digits are cents: "0000012345" is stored as 123.45. This applies to the
            // column's first piece only; a further piece is appended below.
            if (p.NomeCampo == u"VALOR_DOCUMENTO")
                Registro.Grava(p.NomeCampo, StrToFloat(peca) / 100);
            else
                Registro.Grava(p.NomeCampo, peca);
        } else if (Registro.PontoFlutuante(p.NomeCampo)) {
            // The earlier value returns as text without its leading zeros: "0001" followed by
            // "2345" gives "1" + "2345", stored as 12345.
            Registro.Grava(p.NomeCampo, FormatFloat(QStringLiteral("0.##"), Registro.Valor(p.NomeCampo).toDouble()) + peca);
        } else {
            Registro.Grava(p.NomeCampo, Registro.Valor(p.NomeCampo).toString() + peca);
        }
    }
    return {};
}

QString TextoCampoGrade(const RegistroCodigoBarra &Registro, const QString &Campo)
{
    if (Registro.PontoFlutuante(Campo))
        return FormatFloat(QStringLiteral("0.##"), Registro.Nulo(Campo) ? 0.0 : Registro.Valor(Campo).toDouble());
    const QString texto = Registro.Nulo(Campo) ? QString() : Registro.Valor(Campo).toString();
    return texto.isEmpty() ? QStringLiteral(" ") : texto;
}

// --- Bills and taxes --------------------------------------------------------------

int ModuloArrecadacao(const QString &CodigoOuBloco1)
{
    // A text of fewer than three characters reads as identifier 0 and so gets modulo 11.
    const int identificador = CodigoOuBloco1.size() >= 3 ? digito(CodigoOuBloco1[2]) : 0;
    return identificador == 6 || identificador == 7 ? 10 : 11;
}

QDate VencimentoCodigoArrecadacao(const QString &CodigoBarra, const QDate &DataEmissao)
{
    const int inicio = CodigoBarra.mid(1, 1) == u"6" ? 23 : 19;
    const QString campo = CodigoBarra.mid(inicio, 8);
    // mid() returns fewer characters when the code ends early, so the length is tested along with
    // the digits.
    if (campo.size() != 8 || !std::all_of(campo.begin(), campo.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    const QDate data(campo.left(4).toInt(), campo.mid(4, 2).toInt(), campo.mid(6, 2).toInt());
    // A due date equal to the issue date is accepted, and an invalid issue date switches the
    // comparison off.
    if (!data.isValid() || (DataEmissao.isValid() && DataEmissao > data))
        return {};
    return data;
}

bool CodigoBarraPossuiVencimento(const QString &CodigoBarra, const QDate &DataEmissao)
{
    return CodigoBarra.size() == 44 && VencimentoCodigoArrecadacao(CodigoBarra, DataEmissao).isValid();
}

QString PreencheCodBarFEBRABAN(const QString &Texto, const QDate &DataEmissao, TCodBarFEBRABAN &Codigo)
{
    // Cleared before any check, so a refusal cannot leave values from an earlier code behind.
    Codigo = TCodBarFEBRABAN();
    if (Texto.size() > 44)
        return S("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");

    const int modulo = ModuloArrecadacao(Texto);
    // The general digit is the fourth character and is left out of its own calculation, which runs
    // over the other 43 of a full code.
    const int geral = CalculaDigitoVerificador(Texto.left(3) + Texto.mid(4), modulo);
    if (geral != (Texto.size() > 3 ? digito(Texto[3]) : 0))
        return S("Atenção! Dígito Verificador não confere!");

    double valor = 0;
    Codigo.codigoBarra = Texto;
    // Positions 5 to 15 hold the value in cents: "00000012345" gives 123.45. A piece that is no
    // number gives 0 instead of an exception.
    Codigo.Valor = TryStrToFloat(Texto.mid(4, 11), valor) ? valor / 100 : 0;
    Codigo.DataVencimento = VencimentoCodigoArrecadacao(Texto, DataEmissao);
    QString *blocos[] = {&Codigo.linhaDigitavelBloco1, &Codigo.linhaDigitavelBloco2, &Codigo.linhaDigitavelBloco3,
                         &Codigo.linhaDigitavelBloco4};
    // Each 11-character slice gets its own check digit, so a 44-digit code becomes four blocks of
    // 12, the 48-digit line.
    for (int i = 0; i < 4; ++i) {
        const QString bloco = Texto.mid(11 * i, 11);
        *blocos[i] = bloco + QString::number(CalculaDigitoVerificador(bloco, modulo));
    }
    return {};
}

ChecagemBloco ChecaBlocoLinhaArrecadacao(const QString &Bloco, const QString &Bloco1)
{
    // Comes first because the digit comparison below reads the twelfth character.
    if (Bloco.size() != 12)
        return {ChecagemBloco::Tamanho,
                S("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique."), true};
    // The modulus depends on the third digit of block 1, so no block can be verified until that
    // one is filled.
    if (Bloco1.size() < 12)
        return {ChecagemBloco::Bloco1,
                S("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor verifique."),
                true};
    // The digit is calculated over the first 11 characters and compared with the twelfth. This
    // failure alone is an error rather than a warning.
    if (CalculaDigitoVerificador(Bloco.left(11), ModuloArrecadacao(Bloco1)) != digito(Bloco[11]))
        return {ChecagemBloco::Digito, S("Atenção! Dígito Verificardo não confere!"), false};
    return {};
}

QString CodigoDosBlocosArrecadacao(const QString &B1, const QString &B2, const QString &B3, const QString &B4)
{
    if ((B1 + B2 + B3 + B4).size() != 48)
        return {};
    // Dropping the twelfth character of each 12-character block leaves 4 x 11 = 44 digits.
    return B1.left(11) + B2.left(11) + B3.left(11) + B4.left(11);
}
