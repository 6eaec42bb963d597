#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

// Check-box choices remembered per database user and per window, kept as INI
// text (one section per check box, key "Checked" = "True" or "False") in one
// row of KAVRO.PREFERENCIA_USUARIO.

// The INI text in memory: sections in the order they were written.
class TIniMemoria
{
public:
    void WriteString(const QString &Secao, const QString &Chave, const QString &Valor);
    // The value, or Padrao when the section or key is missing.
    QString ReadString(const QString &Secao, const QString &Chave, const QString &Padrao) const;
    QString Texto() const;
    void CarregaTexto(const QString &Texto);

private:
    QStringList secoes_;
    QMap<QString, QList<QPair<QString, QString>>> valores_;
};

// Writes (restores) every check box under Container, at any depth, children
// in creation order, under its component name.
void GravaEstadoCaixas(QWidget *Container, TIniMemoria &Ini);
void RestauraEstadoCaixas(QWidget *Container, const TIniMemoria &Ini);

// Stores the states of the check boxes under Container for the current user
// and the window key Form (one row per user and window; commits nothing of
// its own). Database errors propagate.
void SalvaPreferenciasUsuario(const QString &Form, QWidget *Container);
// Restores them; the text read is also left as Form + ".INI" in the user's
// temporary folder. Boxes without a stored value keep their state.
void CarregaPreferenciasUsuario(const QString &Form, QWidget *Container);
