/*
 * Computes the layout of the parameter panel and the file names of the merged copies as pure
 * functions of their arguments. CalculaPainel walks the rows once, using ControleDoTipo to choose
 * each control, and accumulates both heights as it goes. ModeloDoConjunto gives the base name from
 * which NomesCopias numbers one set.
 */
#include "fiscaldocs/modelos/RegrasModeloDocumento.h"

#include <QFileInfo>

namespace {

constexpr int AlturaLinha = 25;
constexpr int AlturaLista = 50;
constexpr int AcrescimoLista = 28;
constexpr int LarguraRotulo = 100;
constexpr int EsquerdaEntrada = 104;
constexpr int LadoBotao = 23;

} // namespace

ControleParametro ControleDoTipo(const QString &Tipo)
{
    const QString t = Tipo.toUpper();
    if (t == QStringLiteral("CARACTER") || t == QStringLiteral("NUMÉRICO"))
        return ControleParametro::Texto;
    if (t == QStringLiteral("DATA"))
        return ControleParametro::Data;
    if (t == QStringLiteral("LISTA DE VALORES"))
        return ControleParametro::Lista;
    return ControleParametro::Nenhum;
}

TipoParametroConsulta TipoConsultaDoTipo(const QString &Tipo)
{
    if (Tipo == QStringLiteral("Caracter"))
        return TipoParametroConsulta::Texto;
    if (Tipo == QStringLiteral("Numérico"))
        return TipoParametroConsulta::Numero;
    if (Tipo == QStringLiteral("Data"))
        return TipoParametroConsulta::DataHora;
    return TipoParametroConsulta::Inalterado;
}

GeometriaPainel CalculaPainel(const std::vector<ParametroPainel> &Parametros, int AlturaTela)
{
    GeometriaPainel g;
    g.alturaGrupo = AlturaGrupoVazio;
    g.alturaJanela = AlturaJanelaVazia;
    // The group box takes the growth in each case, the window only while it fits. On a screen 768
    // high the limit is 698: 22 plain rows bring the window from 145 to 695, and the 23rd would
    // need 720, so it stays at 695.
    const auto cresce = [&g, AlturaTela](int altura) {
        g.alturaGrupo += altura;
        if (AlturaTela - MargemTela >= g.alturaJanela + altura)
            g.alturaJanela += altura;
    };
    int y = 0;
    for (const ParametroPainel &p : Parametros) {
        PosicaoParametro pos;
        pos.nome = p.nome;
        pos.controle = ControleDoTipo(p.tipo);
        cresce(AlturaLinha);
        y += AlturaLinha;
        pos.rotulo = QRect(2, y + 3, LarguraRotulo, 17);
        int x = EsquerdaEntrada;
        switch (pos.controle) {
        case ControleParametro::Texto:
        case ControleParametro::Data:
            pos.entrada = QRect(EsquerdaEntrada, y, p.tamanho, 21);
            x += p.tamanho;
            break;
        case ControleParametro::Lista:
            pos.entrada = QRect(EsquerdaEntrada, y, p.tamanho, AlturaLista);
            x += p.tamanho;
            // The list covers two lines, so y moves on before the button is placed: a list in the
            // first row sits at y 25 with height 50, its button at y 50, and the next row starts
            // at 75.
            y += AlturaLinha;
            cresce(AcrescimoLista);
            break;
        case ControleParametro::Nenhum:
            break;
        }
        if (p.pesquisa) {
            x += 2;
            pos.botao = QRect(x, y, LadoBotao, LadoBotao - 2);
            if (pos.controle != ControleParametro::Lista)
                pos.descricao = QRect(x + 25, y + 3, 0, 0);
        }
        g.parametros.push_back(pos);
    }
    return g;
}

QStringList NomesCopias(const QString &Modelo, int Linhas)
{
    QStringList nomes;
    const QString extensao = QFileInfo(Modelo).suffix();
    // The number follows the whole name, extension included: three rows of "carta.odt" give
    // "carta.odt0.odt", "carta.odt1.odt" and "carta.odt".
    for (int i = 0; i + 1 < Linhas; ++i)
        nomes << Modelo + QString::number(i) + u'.' + extensao;
    if (Linhas > 0)
        nomes << Modelo;
    return nomes;
}

// For "carta.odt", set 1 and the query "Itens 2" the blank is dropped and the result is
// "carta_Itens2.odt". Two queries whose names differ only in dropped characters get the same file
// name.
QString ModeloDoConjunto(const QString &Modelo, int Conjunto, const QString &NomeConsulta)
{
    if (Conjunto == 0)
        return Modelo;
    QString nome;
    for (QChar c : NomeConsulta)
        if (c.isLetterOrNumber() || c == u'_')
            nome += c;
    const QFileInfo info(Modelo);
    const QString extensao = info.suffix();
    const QString base = extensao.isEmpty() ? Modelo : Modelo.left(Modelo.size() - extensao.size() - 1);
    return base + u'_' + nome + (extensao.isEmpty() ? QString() : u'.' + extensao);
}
